#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "host/drives/drive.h"
#include "host/drives/drive_kinds.h"
#include "platform/host_services.h"

namespace kestovar {

// The DOS drives of the host, each letter a drive of its own kind (a folder, a diskette image,
// a block device), with the current drive among them. A DOS name goes to the drive its prefix
// names, else to the current one.
class HostDrives : public DriveService {
 public:
  // letters 'A' to 'Z' (or lower case); currentDrive is a letter too. Each path is taken for
  // what it is (DriveAt).
  HostDrives(const std::map<char, std::filesystem::path>& paths, char currentDrive,
             const VolumeOpener& openVolume = fat::OpenPathSource);
  // Drives made already, as the batch makes its drive A.
  HostDrives(std::map<char, std::unique_ptr<Drive>> drives, char currentDrive);

  std::unique_ptr<ByteSource> OpenFile(const Text& dosName) override;
  std::unique_ptr<ByteSink> CreateFile(const Text& dosName) override;
  std::vector<DirectoryEntry> ListFiles() override;
  int SelectDrive(int drive) override;
  int CurrentDrive() override;
  std::optional<FreeSpace> GetFreeSpace(int drive) override;

 private:
  Drive& DriveOf(char letter);

  std::map<char, std::unique_ptr<Drive>> drives_;
  char current_;
};

}  // namespace kestovar
