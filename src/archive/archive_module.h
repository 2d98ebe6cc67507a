#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "archive/archive_file.h"

namespace kestovar::archive {

// What the archive module offers: libarchive, and the compression libraries behind it, load
// only for a file that is no raw image.
class ArchiveModule {
 public:
  // As ReadArchiveMembers.
  virtual std::optional<ContainerKind> ReadMembers(const ArchiveInput& input,
                                                   const TakeMember& take) const = 0;

 protected:
  ~ArchiveModule() = default;
};

inline constexpr char kArchiveModuleFile[] = "kestovar-archive.so";
// extern "C" const ArchiveModule* kestovar_archive_module();
inline constexpr char kArchiveModuleEntry[] = "kestovar_archive_module";

}  // namespace kestovar::archive
