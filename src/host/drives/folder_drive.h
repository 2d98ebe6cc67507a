#pragma once

#include <filesystem>

#include "host/drives/drive.h"

namespace kestovar {

// A drive backed by a host folder, its root and current directory. DOS names match host files
// case-insensitively through their 8.3 names and can never reach outside the folder. A folder
// that is not there (yet) is a drive that is not ready.
class FolderDrive : public Drive {
 public:
  explicit FolderDrive(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::unique_ptr<ByteSource> OpenFile(const std::string& shortName) override;
  std::unique_ptr<ByteSink> CreateFile(const std::string& shortName) override;
  std::vector<DirectoryEntry> ListFiles() override;
  std::optional<FreeSpace> GetFreeSpace() override;

 private:
  const std::filesystem::path& Folder() const;

  std::filesystem::path folder_;
};

}  // namespace kestovar
