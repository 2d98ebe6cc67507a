#include "archive/archive_file.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "fat/fat_error.h"

namespace kestovar::archive {
namespace {

struct ArchiveCloser {
  void operator()(struct archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<struct archive, ArchiveCloser>;

// Only the formats and filters built into libarchive: none of them runs another program.
Reader NewReader() {
  Reader reader(archive_read_new());
  if (!reader) throw fat::Error(fat::Fault::kUnreadable, "out of memory");
  archive_read_support_format_zip(reader.get());
  archive_read_support_format_7zip(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_read_support_format_raw(reader.get());
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_filter_bzip2(reader.get());
  archive_read_support_filter_xz(reader.get());
  return reader;
}

bool IsCompressed(struct archive* reader) {
  for (int i = 0; i < archive_filter_count(reader); ++i) {
    if (archive_filter_code(reader, i) != ARCHIVE_FILTER_NONE) return true;
  }
  return false;
}

// nullopt for bytes that the raw reader took only because nothing else did.
std::optional<ContainerKind> KindOf(struct archive* reader) {
  switch (archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP:
      return ContainerKind::kZip;
    case ARCHIVE_FORMAT_7ZIP:
      return ContainerKind::kSevenZip;
    case ARCHIVE_FORMAT_TAR:
      return ContainerKind::kTar;
    case ARCHIVE_FORMAT_RAW:
      if (IsCompressed(reader)) return ContainerKind::kCompressed;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

[[noreturn]] void Damaged(ContainerKind kind) {
  throw fat::Error(fat::Fault::kDamaged, Described(kind) + " is damaged");
}

std::string MemberName(struct archive_entry* entry) {
  if (const char* name = archive_entry_pathname_utf8(entry)) return name;
  if (const char* name = archive_entry_pathname(entry)) return name;
  return "";
}

// The member's bytes; nullopt for one larger than any diskette, whose rest is skipped.
std::optional<std::vector<std::uint8_t>> MemberBytes(struct archive* reader,
                                                     struct archive_entry* entry,
                                                     ContainerKind kind) {
  if (archive_entry_size_is_set(entry) &&
      static_cast<std::uint64_t>(archive_entry_size(entry)) > kLargestMember) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[65536];
  for (;;) {
    const la_ssize_t count = archive_read_data(reader, block, sizeof block);
    if (count < 0) Damaged(kind);
    if (count == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(count) > kLargestMember) return std::nullopt;
    bytes.insert(bytes.end(), block, block + count);
  }
}

}  // namespace

std::optional<ContainerKind> ReadArchiveMembers(std::span<const std::uint8_t> bytes,
                                                const TakeMember& take) {
  if (bytes.empty()) return std::nullopt;
  const Reader reader = NewReader();
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    return std::nullopt;
  }
  struct archive_entry* entry = nullptr;
  int status = archive_read_next_header(reader.get(), &entry);
  if (status != ARCHIVE_OK && status != ARCHIVE_WARN && status != ARCHIVE_EOF) {
    return std::nullopt;
  }
  const std::optional<ContainerKind> kind = KindOf(reader.get());
  if (!kind) return std::nullopt;
  // Zeroed sectors read as an empty tar archive: an archive of nothing is no archive.
  if (status == ARCHIVE_EOF) return std::nullopt;
  for (; status != ARCHIVE_EOF; status = archive_read_next_header(reader.get(), &entry)) {
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) Damaged(*kind);
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    std::optional<std::vector<std::uint8_t>> member = MemberBytes(reader.get(), entry, *kind);
    if (member) take(MemberName(entry), std::move(*member));
  }
  return kind;
}

}  // namespace kestovar::archive
