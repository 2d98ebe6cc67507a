#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/diskette_kind.h"

namespace kestovar::archive {

// What an archive is read from: its bytes in memory, or a descriptor of a regular file, read
// from its start as far as it is needed and never whole.
struct ArchiveInput {
  std::span<const std::uint8_t> bytes;
  int fd = -1;  // used when not -1
};

// One regular file of an archive, as it is read: its name in the archive (empty for the one
// file a compressed file holds), and its bytes, or why it cannot be taken (then refusal says
// so, naming it, and bytes is empty).
struct ArchiveMember {
  ContainerKind container = ContainerKind::kNone;  // what holds it
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string refusal;
};

// Takes one member; the member is dropped when it returns, before the next is read. Returns
// false to read no further.
using TakeMember = std::function<bool(ArchiveMember member)>;

// Passes each regular file of a zip, 7z or tar archive (also compressed: .tar.gz, .tar.zst) in
// the archive's order, or the one file a compressed file holds (.gz, .xz, .bz2, .zst, .lz4,
// .lz, every filter libarchive has built in), to take. A member larger than any diskette, or
// one that is encrypted, is passed with its refusal. Returns the archive's kind, or nullopt when
// the bytes are no archive and no compressed file, or an archive of nothing (as zeroed sectors
// read). Throws fat::Error (kDamaged) for an archive that cannot be read to its end, once the
// members before the damage are passed.
std::optional<ContainerKind> ReadArchiveMembers(const ArchiveInput& input, const TakeMember& take);

// The size above which a file in an archive is no diskette image.
inline constexpr std::uint64_t kLargestMember = 64ull << 20;

}  // namespace kestovar::archive
