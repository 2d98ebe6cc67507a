#include "archive/diskette_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "archive/archive_file.h"
#include "archive/disk_image_file.h"
#include "fat/boot_sector.h"
#include "fat/fat_error.h"
#include "fat/volume.h"

namespace kestovar::archive {
namespace {

// The largest file read: an archive of many diskettes. Larger is no archive of diskettes.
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

// How a file reads as a raw image: not at all, by the layout its boot sector holds, or, when it
// holds none, by a media byte where DOS 1 wrote it. That is weak evidence: three bytes of any
// file may read so, and a format the file is found to be in overrules it.
enum class RawVolume { kNone, kLaidOut, kByMediaByte };

RawVolume RawVolumeOf(std::unique_ptr<fat::BlockSource> source) {
  bool laidOut = false;
  try {
    std::array<std::uint8_t, fat::kBootSectorBytes> boot{};
    if (source->Size() >= boot.size()) {
      source->ReadAt(0, boot);
      fat::ParseBootSector(boot);
      laidOut = true;
    }
  } catch (const fat::Error&) {
  }
  if (!DescribesFatVolume(std::move(source))) return RawVolume::kNone;
  return laidOut ? RawVolume::kLaidOut : RawVolume::kByMediaByte;
}

// What read finds the file to hold; for a file a media byte makes a raw image, nullopt (the
// raw image) unless read finds it in another format.
template <typename Read>
std::optional<ContainerKind> ReadOver(RawVolume raw, const Read& read) {
  if (raw == RawVolume::kLaidOut) return std::nullopt;
  if (raw == RawVolume::kNone) return read();
  try {
    return read();
  } catch (const fat::Error&) {
    return std::nullopt;
  }
}

}  // namespace

bool MayHoldDiskettes(std::span<const std::uint8_t> head) {
  const auto at = [&](std::size_t offset, std::string_view magic) {
    return head.size() >= offset + magic.size() &&
           std::equal(magic.begin(), magic.end(),
                      head.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
  };
  // zip, 7z, gzip, xz, bzip2, zstd, lz4, lzip, compress and a POSIX tar's header.
  constexpr std::string_view kArchiveMagics[] = {
      "PK\x03\x04",       "7z\xbc\xaf\x27\x1c", "\x1f\x8b", "\xfd\x37zXZ", "BZh",
      "\x28\xb5\x2f\xfd", "\x04\x22\x4d\x18",   "LZIP",     "\x1f\x9d"};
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
    decoded = DecodeDiskImageMember(std::move(bytes));
  } catch (const fat::Error& error) {
    if (error.fault() == fat::Fault::kNotFat) return std::nullopt;
    throw;
  }
  if (!decoded || !DescribesFatVolume(decoded->bytes)) return std::nullopt;
  return decoded;
}

HeldDiskette Held(ContainerKind container, std::string member, SectorImage image) {
  return {container, std::move(member), std::make_shared<const SectorImage>(std::move(image)), ""};
}

// The diskettes of an archive, each passed as it is read.
std::optional<ContainerKind> ReadEachMember(const ArchiveInput& input, const TakeDiskette& take) {
  bool passed = false;
  const std::optional<ContainerKind> container = ReadArchiveMembers(input, [&](ArchiveMember
                                                                                   member) {
    if (!member.refusal.empty()) {
      passed = true;
      return take({member.container, std::move(member.name), nullptr, std::move(member.refusal)});
    }
    std::optional<SectorImage> diskette = MemberDiskette(std::move(member.bytes));
    if (!diskette) return true;
    passed = true;
    return take(Held(member.container, std::move(member.name), std::move(*diskette)));
  });
  if (container && !passed) {
    throw fat::Error(fat::Fault::kNotFat, Described(*container) + " holds no diskette image");
  }
  return container;
}

[[noreturn]] void Unreadable(int error) {
  throw fat::Error(fat::Fault::kUnreadable, std::strerror(error), error);
}

class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC)) {
    if (fd_ < 0) Unreadable(errno);
  }
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<ContainerKind> ReadEachDiskette(std::span<const std::uint8_t> bytes,
                                              const TakeDiskette& take) {
  if (bytes.empty()) return std::nullopt;
  return ReadOver(RawVolumeOf(std::make_unique<fat::BufferSource>(bytes)),
                  [&]() -> std::optional<ContainerKind> {
                    if (std::optional<SectorImage> decoded = DecodeDiskImageFile(bytes)) {
                      take(Held(ContainerKind::kNone, "", std::move(*decoded)));
                      return ContainerKind::kNone;
                    }
                    return ReadEachMember({bytes, -1}, take);
                  });
}

std::optional<ContainerKind> ReadEachDiskette(const std::filesystem::path& path,
                                              const TakeDiskette& take) {
  return ReadOver(RawVolumeOf(fat::OpenPathSource(path)), [&]() -> std::optional<ContainerKind> {
    const OpenFile file(path);
    struct stat status {};
    if (::fstat(file.Fd(), &status) != 0) Unreadable(errno);
    if (!S_ISREG(status.st_mode)) Unreadable(EINVAL);
    if (status.st_size == 0) return std::nullopt;
    if (static_cast<std::uint64_t>(status.st_size) > kLargestFile) {
      throw fat::Error(fat::Fault::kNotFat, "the file is larger than any archive of diskettes");
    }
    if (std::optional<SectorImage> decoded = DecodeDiskImageAt(file.Fd())) {
      take(Held(ContainerKind::kNone, "", std::move(*decoded)));
      return ContainerKind::kNone;
    }
    return ReadEachMember({{}, file.Fd()}, take);
  });
}

namespace {

template <typename Input>
std::optional<DisketteFile> Gathered(const Input& input) {
  DisketteFile file;
  const std::optional<ContainerKind> container = ReadEachDiskette(input, [&](HeldDiskette held) {
    file.diskettes.push_back(std::move(held));
    return true;
  });
  if (!container) return std::nullopt;
  file.container = *container;
  return file;
}

}  // namespace

std::optional<DisketteFile> ReadDisketteBytes(std::span<const std::uint8_t> bytes) {
  return Gathered(bytes);
}

std::optional<DisketteFile> ReadDisketteFile(const std::filesystem::path& path) {
  return Gathered(path);
}

std::optional<DisketteFile> ReadFirstDiskette(const std::filesystem::path& path) {
  DisketteFile file;
  std::string firstRefusal;
  const std::optional<ContainerKind> container = ReadEachDiskette(path, [&](HeldDiskette held) {
    if (!held.image) {
      if (firstRefusal.empty()) firstRefusal = held.refusal;
      return true;
    }
    file.diskettes.push_back(std::move(held));
    return false;
  });
  if (!container) return std::nullopt;
  if (file.diskettes.empty()) throw fat::Error(fat::Fault::kNotFat, firstRefusal);
  file.container = *container;
  return file;
}

}  // namespace kestovar::archive
