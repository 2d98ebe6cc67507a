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
// so a diskette changed in a device between two listings is seen. A file written is stored
// when it is closed, with the guarantee of a folder: a write that fails part-way leaves the
// old file whole. An image or device that cannot be opened for writing is write-protected.
// Throws HostFailure.
class ImageDrive {
 public:
  // Opens the volume's bytes; throws fat::Error.
  using Opener = std::function<std::unique_ptr<fat::BlockSource>(fat::Access)>;

  explicit ImageDrive(Opener open);

  // shortName: upper-case "NAME.EXT" as the DOS name asks for it. The file is read along its
  // cluster chain as its reader asks for bytes.
  std::unique_ptr<ByteSource> OpenFile(const std::string& shortName);
  std::unique_ptr<ByteSink> CreateFile(const std::string& shortName);
  std::vector<DirectoryEntry> ListFiles();
  // nullopt when the drive holds no diskette.
  std::optional<FreeSpace> GetFreeSpace();

 private:
  Opener open_;
};

// The failure a volume's error is for a drive: no diskette is 71; a write-protected image or
// file 70, no room 61, a full directory 67; everything else 72.
int DriveFailureOf(const fat::Error& error);

}  // namespace kestovar
