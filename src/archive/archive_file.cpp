#include "archive/archive_file.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "fat/fat_error.h"

namespace kestovar::archive {
namespace {

struct ArchiveCloser {
  void operator()(struct archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<struct archive, ArchiveCloser>;

using SupportFilter = int (*)(struct archive*);

// The compressions libarchive may read.
constexpr SupportFilter kFilters[] = {
    archive_read_support_filter_gzip,  archive_read_support_filter_bzip2,
    archive_read_support_filter_xz,    archive_read_support_filter_lzma,
    archive_read_support_filter_lzip,  archive_read_support_filter_zstd,
    archive_read_support_filter_lz4,   archive_read_support_filter_compress,
    archive_read_support_filter_lzop,  archive_read_support_filter_lrzip,
    archive_read_support_filter_grzip,
};

// Whether libarchive reads the compression itself, as it was built: one it would read by
// running another program, chosen by a file's bytes, is no compression of ours.
bool BuiltIn(SupportFilter filter) {
  const Reader probe(archive_read_new());
  return probe && filter(probe.get()) == ARCHIVE_OK;
}

Reader NewReader() {
  static const std::vector<SupportFilter> builtIn = [] {
    std::vector<SupportFilter> filters;
    for (const SupportFilter filter : kFilters) {
      if (BuiltIn(filter)) filters.push_back(filter);
    }
    return filters;
  }();
  Reader reader(archive_read_new());
  if (!reader) throw fat::Error(fat::Fault::kUnreadable, "out of memory");
  archive_read_support_format_zip(reader.get());
  archive_read_support_format_7zip(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_read_support_format_raw(reader.get());
  for (const SupportFilter filter : builtIn) filter(reader.get());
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

// The one file of a compressed file has no name of its own.
std::string TooLarge(const ArchiveMember& member, ContainerKind kind) {
  return (kind == ContainerKind::kCompressed ? std::string("the file it holds") : member.name) +
         " is larger than any diskette";
}

// The member as it is read: its bytes, or its refusal when it is encrypted or larger than any
// diskette, whose rest is then skipped.
ArchiveMember ReadMember(struct archive* reader, struct archive_entry* entry, ContainerKind kind) {
  ArchiveMember member;
  member.container = kind;
  member.name = MemberName(entry);
  if (archive_entry_is_encrypted(entry)) {
    member.refusal = member.name + " is encrypted";
    return member;
  }
  if (archive_entry_size_is_set(entry)) {
    const auto declared = static_cast<std::uint64_t>(archive_entry_size(entry));
    if (declared > kLargestMember) {
      member.refusal = TooLarge(member, kind);
      return member;
    }
    // Grown block by block, the bytes would take up to twice their size while they are copied.
    member.bytes.reserve(static_cast<std::size_t>(declared));
  }
  std::uint8_t block[65536];
  for (;;) {
    const la_ssize_t count = archive_read_data(reader, block, sizeof block);
    if (count < 0) Damaged(kind);
    if (count == 0) return member;
    if (member.bytes.size() + static_cast<std::size_t>(count) > kLargestMember) {
      member.bytes = {};
      member.refusal = TooLarge(member, kind);
      return member;
    }
    member.bytes.insert(member.bytes.end(), block, block + count);
  }
}

// The kind of archive libarchive found, also when it could not read the first header; nullopt
// for bytes it found none in. Zip, 7z and compressed files are known by their signatures even
// when what follows is damaged; a tar archive has none to tell it from sectors of a diskette.
std::optional<ContainerKind> FoundKind(struct archive* reader, int status) {
  // Zeros unpacked from a compressed file read as an empty tar archive too.
  if (status == ARCHIVE_EOF && IsCompressed(reader)) {
    throw fat::Error(fat::Fault::kNotFat,
                     Described(ContainerKind::kCompressed) + " holds no diskette image");
  }
  const std::optional<ContainerKind> kind = KindOf(reader);
  if (status == ARCHIVE_OK || status == ARCHIVE_WARN) return kind;
  if (kind && kind != ContainerKind::kTar) Damaged(*kind);
  // A compressed file that ends short is found by its filter alone.
  if (status != ARCHIVE_EOF && IsCompressed(reader)) Damaged(ContainerKind::kCompressed);
  return std::nullopt;
}

bool Open(struct archive* reader, const ArchiveInput& input) {
  if (input.fd >= 0) {
    ::lseek(input.fd, 0, SEEK_SET);
    return archive_read_open_fd(reader, input.fd, 65536) == ARCHIVE_OK;
  }
  return !input.bytes.empty() &&
         archive_read_open_memory(reader, input.bytes.data(), input.bytes.size()) == ARCHIVE_OK;
}

}  // namespace

std::optional<ContainerKind> ReadArchiveMembers(const ArchiveInput& input, const TakeMember& take) {
  const Reader reader = NewReader();
  if (!Open(reader.get(), input)) return std::nullopt;
  struct archive_entry* entry = nullptr;
  int status = archive_read_next_header(reader.get(), &entry);
  const std::optional<ContainerKind> kind = FoundKind(reader.get(), status);
  if (!kind) return std::nullopt;
  // Zeroed sectors read as an empty tar archive: an archive of nothing is no archive.
  if (status == ARCHIVE_EOF) return std::nullopt;
  for (; status != ARCHIVE_EOF; status = archive_read_next_header(reader.get(), &entry)) {
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) Damaged(*kind);
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    if (!take(ReadMember(reader.get(), entry, *kind))) break;
  }
  return kind;
}

}  // namespace kestovar::archive
