#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/diskette_kind.h"

namespace kestovar::archive {

// Passes each regular file of a zip, 7z or tar archive (also compressed: .tar.gz, .tar.xz) in
// the archive's order, or the one file a .gz, .xz or .bz2 file holds, to take, with its name
// in the archive; all in memory. Files larger than any diskette are passed over. Returns the
// archive's kind, or nullopt when the bytes are no archive and no compressed file, or an
// archive of nothing (as zeroed sectors read). Throws
// fat::Error (kDamaged) for an archive that cannot be read to its end.
using TakeMember = std::function<void(const std::string& name, std::vector<std::uint8_t> bytes)>;
std::optional<ContainerKind> ReadArchiveMembers(std::span<const std::uint8_t> bytes,
                                                const TakeMember& take);

// The size above which a file in an archive is no diskette image.
inline constexpr std::uint64_t kLargestMember = 64ull << 20;

}  // namespace kestovar::archive
