#include "archive/disk_image_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "archive/decoding_process.h"
#include "fat/fat_error.h"

namespace kestovar::archive {
namespace {

// Enough of a file to know whether it may be one of libdsk's kinds.
constexpr std::size_t kHeadSize = 8;

[[noreturn]] void SystemFailure() {
  throw fat::Error(fat::Fault::kUnreadable, std::strerror(errno), errno);
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

}  // namespace

bool MayBeDiskImageFile(std::span<const std::uint8_t> bytes) {
  return StartsWith(bytes, "IMD ") || StartsWith(bytes, "TD") || StartsWith(bytes, "td") ||
         StartsWith(bytes, "CQ") || StartsWith(bytes, "\x76\xff");
}

namespace {

// The decoding of a file that begins as the bytes do. Only ImageDisk's signature is long enough
// to tell a file of that kind that libdsk disowns from a file of another kind.
std::optional<SectorImage> Decoded(std::span<const std::uint8_t> head, int input) {
  std::optional<SectorImage> image = DecodeInProcess(DecodingProgram(), input);
  if (!image && StartsWith(head, "IMD ")) {
    throw fat::Error(fat::Fault::kDamaged, "the ImageDisk file is damaged");
  }
  return image;
}

// A sealed file in memory of the bytes, closed with its owner: nothing is written to the disk,
// and the bytes cannot change while the process reads them.
struct MemoryFile {
  explicit MemoryFile(std::span<const std::uint8_t> bytes)
      : fd(::memfd_create("diskette", MFD_CLOEXEC | MFD_ALLOW_SEALING)) {
    if (fd < 0) SystemFailure();
    for (std::span<const std::uint8_t> rest = bytes; !rest.empty();) {
      const ssize_t count = ::write(fd, rest.data(), rest.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) Failed();
      rest = rest.subspan(static_cast<std::size_t>(count));
    }
    ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  }
  ~MemoryFile() {
    if (fd >= 0) ::close(fd);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  int fd;

 private:
  [[noreturn]] void Failed() {
    const int error = errno;
    ::close(fd);
    errno = error;
    SystemFailure();
  }
};

}  // namespace

std::optional<SectorImage> DecodeDiskImageFile(std::span<const std::uint8_t> bytes) {
  if (!MayBeDiskImageFile(bytes)) return std::nullopt;
  const MemoryFile input(bytes);
  return Decoded(bytes.first(std::min<std::size_t>(bytes.size(), kHeadSize)), input.fd);
}

std::optional<SectorImage> DecodeDiskImageMember(std::vector<std::uint8_t> bytes) {
  if (!MayBeDiskImageFile(bytes)) return std::nullopt;
  const MemoryFile input(bytes);
  const std::span<const std::uint8_t> first =
      std::span(bytes).first(std::min(bytes.size(), kHeadSize));
  const std::vector<std::uint8_t> head(first.begin(), first.end());
  bytes = {};
  return Decoded(head, input.fd);
}

std::optional<SectorImage> DecodeDiskImageAt(int fd) {
  std::uint8_t head[kHeadSize];
  ssize_t count;
  do {
    count = ::pread(fd, head, sizeof head, 0);
  } while (count < 0 && errno == EINTR);
  if (count < 0) SystemFailure();
  const std::span<const std::uint8_t> read(head, static_cast<std::size_t>(count));
  if (!MayBeDiskImageFile(read)) return std::nullopt;
  return Decoded(read, fd);
}

}  // namespace kestovar::archive
