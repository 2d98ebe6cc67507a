#include "archive/held_kind.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "archive/archive_file.h"
#include "archive/diskette_file.h"
#include "fat/fat_error.h"

namespace kestovar::archive {
namespace {

std::vector<std::uint8_t> HeadOf(int fd) {
  std::vector<std::uint8_t> head(kKindBytes);
  ssize_t count = 0;
  do {
    count = ::pread(fd, head.data(), head.size(), 0);
  } while (count < 0 && errno == EINTR);
  head.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
  return head;
}

}  // namespace

std::string_view HeldKind(int fd) {
  const std::vector<std::uint8_t> head = HeadOf(fd);
  if (head.empty()) return "";
  if (IsDisketteImage(head)) return "a diskette image";
  std::optional<ContainerKind> container;
  try {
    // Its first member tells what it is; the rest need not be read.
    container =
        ReadArchiveMembers({.bytes = {}, .fd = fd}, [](const ArchiveMember&) { return false; });
  } catch (const fat::Error&) {
    // An archive that cannot be read to its end is an archive still.
    return "an archive";
  }
  if (container) {
    return *container == ContainerKind::kCompressed ? "a compressed file" : "an archive";
  }
  // Of a kind that holds diskettes by its first bytes, where libarchive finds nothing in it.
  return MayHoldDiskettes(head) ? "an archive" : "";
}

}  // namespace kestovar::archive
