#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fat/fat_error.h"
#include "platform/host_services.h"

namespace kestovar {

// One DOS drive of the host, of whatever kind: its root directory is its only directory. The
// names asked for are upper-case short names ("NAME.EXT"), checked already. Failures are
// thrown as HostFailure with the number DOS would give.
class Drive {
 public:
  virtual ~Drive() = default;

  virtual std::unique_ptr<ByteSource> OpenFile(const std::string& shortName) = 0;
  virtual std::unique_ptr<ByteSink> CreateFile(const std::string& shortName) = 0;
  virtual std::vector<DirectoryEntry> ListFiles() = 0;
  // nullopt when the drive holds nothing to count (no diskette, no folder).
  virtual std::optional<FreeSpace> GetFreeSpace() = 0;

  // Why the drive can never be used as it stands, checked once before its first use: a file
  // that holds no readable volume. nullopt for a drive whose medium may still change (a
  // folder, a device, a path with nothing there yet).
  virtual std::optional<fat::Error> StartFault() { return std::nullopt; }
  // The label of the drive's volume, trailing blanks removed; nullopt for a drive without a
  // readable volume or a volume without a label.
  virtual std::optional<std::string> VolumeLabel() { return std::nullopt; }
};

}  // namespace kestovar
