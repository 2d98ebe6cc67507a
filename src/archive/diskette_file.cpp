#include "archive/diskette_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "archive/archive_file.h"
#include "archive/disk_image_file.h"
#include "fat/fat_error.h"
#include "fat/volume.h"

namespace kestovar::archive {
namespace {

// The largest file read whole: an archive of many diskettes, far below what would strain the
// memory of a batch that reads one on each core.
constexpr std::uint64_t kLargestFile = 512ull << 20;

// Whether the source's boot sector describes a FAT volume; damage beyond it is the volume's
// reader's to tell.
bool DescribesFatVolume(std::unique_ptr<fat::BlockSource> source) {
  try {
    fat::Volume volume(std::move(source));
    return true;
  } catch (const fat::Error& error) {
    return error.fault() != fat::Fault::kNotFat;
  }
}

bool DescribesFatVolume(std::span<const std::uint8_t> bytes) {
  return DescribesFatVolume(std::make_unique<fat::BufferSource>(bytes));
}

}  // namespace

bool MayHoldDiskettes(std::span<const std::uint8_t> head) {
  const auto at = [&](std::size_t offset, std::string_view magic) {
    return head.size() >= offset + magic.size() &&
           std::equal(magic.begin(), magic.end(),
                      head.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
  };
  // zip, 7z, gzip, xz, bzip2 and a POSIX tar's header.
  constexpr std::string_view kArchiveMagics[] = {"PK\x03\x04", "7z\xbc\xaf\x27\x1c", "\x1f\x8b",
                                                 "\xfd\x37zXZ", "BZh"};
  for (const std::string_view magic : kArchiveMagics) {
    if (at(0, magic)) return true;
  }
  return at(257, "ustar") || IsDisketteImage(head);
}

bool IsDisketteImage(std::span<const std::uint8_t> head) {
  return MayBeDiskImageFile(head) || DescribesFatVolume(head);
}

namespace {

// A file found in an archive as a diskette, or nullopt when it is none.
std::optional<SectorImage> MemberDiskette(std::vector<std::uint8_t> bytes) {
  if (DescribesFatVolume(bytes)) {
    SectorImage raw;
    raw.bytes = std::move(bytes);
    return raw;
  }
  std::optional<SectorImage> decoded;
  try {
    decoded = DecodeDiskImageFile(bytes);
  } catch (const fat::Error& error) {
    if (error.fault() == fat::Fault::kNotFat) return std::nullopt;
    throw;
  }
  if (!decoded || !DescribesFatVolume(decoded->bytes)) return std::nullopt;
  return decoded;
}

std::vector<std::uint8_t> WholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw fat::Error(fat::Fault::kUnreadable, std::strerror(errno), errno);
  std::vector<std::uint8_t> bytes;
  int error = 0;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = EINVAL;
  } else if (static_cast<std::uint64_t>(status.st_size) > kLargestFile) {
    ::close(fd);
    throw fat::Error(fat::Fault::kNotFat, "the file is larger than any archive of diskettes");
  } else {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) error = errno;
      if (count <= 0) break;
      done += static_cast<std::size_t>(count);
    }
    // A file that shrank while it was read is read as far as it goes.
    bytes.resize(done);
  }
  ::close(fd);
  if (error != 0) throw fat::Error(fat::Fault::kUnreadable, std::strerror(error), error);
  return bytes;
}

}  // namespace

std::optional<DisketteFile> ReadDisketteBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || DescribesFatVolume(bytes)) return std::nullopt;
  if (std::optional<SectorImage> decoded = DecodeDiskImageFile(bytes)) {
    DisketteFile file;
    file.diskettes.push_back({"", std::make_shared<const SectorImage>(std::move(*decoded))});
    return file;
  }
  DisketteFile file;
  const std::optional<ContainerKind> container = ReadArchiveMembers(bytes, [&](const std::string&
                                                                                   name,
                                                                               std::vector<
                                                                                   std::uint8_t>
                                                                                   member) {
    if (std::optional<SectorImage> diskette = MemberDiskette(std::move(member))) {
      file.diskettes.push_back({name, std::make_shared<const SectorImage>(std::move(*diskette))});
    }
  });
  if (!container) return std::nullopt;
  file.container = *container;
  if (file.diskettes.empty()) {
    throw fat::Error(fat::Fault::kNotFat, Described(*container) + " holds no diskette image");
  }
  return file;
}

std::optional<DisketteFile> ReadDisketteFile(const std::filesystem::path& path) {
  if (DescribesFatVolume(fat::OpenPathSource(path))) return std::nullopt;
  const std::vector<std::uint8_t> bytes = WholeFile(path);
  return ReadDisketteBytes(bytes);
}

}  // namespace kestovar::archive
