#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/host_services.h"

namespace kestovar {

// DOS drives backed by host folders: a mapped folder is its drive's root and current
// directory. DOS names match host files case-insensitively through their 8.3 names and can
// never reach outside their drive's folder.
class FolderDrives : public DriveService {
 public:
  // letters 'A' to 'Z'; currentDrive is a letter too.
  FolderDrives(std::map<char, std::filesystem::path> folders, char currentDrive);

  std::unique_ptr<ByteSource> OpenFile(const Text& dosName) override;
  std::unique_ptr<ByteSink> CreateFile(const Text& dosName) override;
  std::vector<DirectoryEntry> ListFiles() override;
  int SelectDrive(int drive) override;
  int CurrentDrive() override;
  std::optional<FreeSpace> GetFreeSpace(int drive) override;

 private:
  // The folder of a drive and the upper-case short name a DOS name asks for in it.
  struct Location {
    std::filesystem::path folder;
    std::string name;
  };

  const std::filesystem::path& DriveFolder(char letter) const;
  Location Locate(const Text& dosName) const;

  std::map<char, std::filesystem::path> folders_;
  char current_;
};

}  // namespace kestovar
