#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fat/block_source.h"
#include "fat/fat_error.h"
#include "host/drives/drive.h"

namespace kestovar {

// Opens the sectors of a diskette afresh; throws fat::Error.
using SectorOpener = std::function<std::unique_ptr<fat::BlockSource>(fat::Access)>;

// A drive holding a FAT12 or FAT16 diskette: an image file, a block device, or sectors held in
// memory. The sectors are opened afresh for each operation, so a diskette changed in a device
// between two listings is seen. A file written is stored when it is closed, with the guarantee
// of a folder: a write that fails part-way leaves the old file whole. Sectors that cannot be
// opened for writing are a write-protected diskette.
class DisketteDrive : public Drive {
 public:
  // A fixed medium (an image file) is checked before its first use; a removable one (a device)
  // may get its diskette later.
  enum class Medium { kFixed, kRemovable };

  DisketteDrive(SectorOpener open, Medium medium);

  // The file is read along its cluster chain as its reader asks for bytes.
  std::unique_ptr<ByteSource> OpenFile(const std::string& shortName) override;
  std::unique_ptr<ByteSink> CreateFile(const std::string& shortName) override;
  std::vector<DirectoryEntry> ListFiles() override;
  std::optional<FreeSpace> GetFreeSpace() override;
  std::optional<fat::Error> StartFault() override;
  std::optional<std::string> VolumeLabel() override;

 private:
  SectorOpener open_;
  Medium medium_;
};

// The sectors of a diskette image decoded into memory: read as they are, never written (a
// save onto them is refused as onto a write-protected diskette).
SectorOpener MemorySectors(std::shared_ptr<const std::vector<std::uint8_t>> sectors);

// The failure a volume's error is for a drive: no diskette is 71; a write-protected image or
// file 70, no room 61, a full directory 67; everything else 72.
int DriveFailureOf(const fat::Error& error);

}  // namespace kestovar
