#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fat/block_source.h"
#include "fat/fat_error.h"
#include "platform/host_services.h"

namespace kestovar {

// A drive holding a FAT12 or FAT16 diskette: an image file or a block device, whose root
// directory is the drive's current directory. The source is opened afresh for each operation,
// so a diskette changed in a device between two listings is seen. The drive is write-protected:
// nothing is ever written to an image or a device. Throws HostFailure.
class ImageDrive {
 public:
  // Opens the volume's bytes; throws fat::Error.
  using Opener = std::function<std::unique_ptr<fat::BlockSource>()>;

  explicit ImageDrive(Opener open);

  // shortName: upper-case "NAME.EXT" as the DOS name asks for it.
  Bytes ReadFile(const std::string& shortName);
  std::unique_ptr<ByteSink> CreateFile(const std::string& shortName);
  std::vector<DirectoryEntry> ListFiles();
  // nullopt when the drive holds no diskette.
  std::optional<FreeSpace> GetFreeSpace();

 private:
  Opener open_;
};

// The opener of the image file or block device at path.
ImageDrive::Opener PathOpener(std::filesystem::path path);

// The failure a volume's error is for a drive: no diskette is 71, everything else 72.
int DriveFailureOf(const fat::Error& error);

}  // namespace kestovar
