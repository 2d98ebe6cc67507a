#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "fat/block_source.h"
#include "host/drives/image_drive.h"
#include "platform/host_services.h"

namespace kestovar {

// DOS drives backed by host folders, diskette image files and block devices. A mapped folder
// is its drive's root and current directory. DOS names match host files case-insensitively
// through their 8.3 names and can never reach outside their drive's folder. A path that is a
// regular file or a block device is a diskette drive (ImageDrive); the kind is found at start,
// or, for a path that was not there yet (a USB floppy drive plugged in later), when it appears.
class FolderDrives : public DriveService {
 public:
  // Opens the bytes of an image file or block device given as a drive; throws fat::Error.
  using VolumeOpener =
      std::function<std::unique_ptr<fat::BlockSource>(const std::filesystem::path&, fat::Access)>;

  // letters 'A' to 'Z'; currentDrive is a letter too.
  FolderDrives(std::map<char, std::filesystem::path> folders, char currentDrive,
               VolumeOpener openVolume = fat::OpenPathSource);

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
  void AddImage(char letter, const std::filesystem::path& path);
  ImageDrive* ImageOf(char letter);
  Location Locate(const Text& dosName) const;

  std::map<char, std::filesystem::path> folders_;
  std::map<char, ImageDrive> images_;
  std::set<char> absentAtStart_;
  VolumeOpener openVolume_;
  char current_;
};

}  // namespace kestovar
