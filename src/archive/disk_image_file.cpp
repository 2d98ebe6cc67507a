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

// Whether the bytes begin as the files libdsk is asked about do: an ImageDisk, TeleDisk (plain
// or advanced) or CopyQM file, or one squeezed, as libdsk reads them too. Anything else is
// spared a decoding process.
bool MayBeDiskImageFile(std::span<const std::uint8_t> bytes) {
  const auto startsWith = [&](std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
  };
  return startsWith("IMD ") || startsWith("TD") || startsWith("td") || startsWith("CQ") ||
         startsWith("\x76\xff");
}

// A file in memory, closed with its owner.
struct MemoryFile {
  MemoryFile() : fd(::memfd_create("diskette", MFD_CLOEXEC | MFD_ALLOW_SEALING)) {}
  ~MemoryFile() {
    if (fd >= 0) ::close(fd);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  int fd;
};

[[noreturn]] void SystemFailure() {
  throw fat::Error(fat::Fault::kUnreadable, std::strerror(errno), errno);
}

}  // namespace

std::optional<SectorImage> DecodeDiskImageFile(std::span<const std::uint8_t> bytes) {
  if (!MayBeDiskImageFile(bytes)) return std::nullopt;
  // A sealed file in memory: nothing is written to the disk, and the bytes cannot change while
  // the process reads them.
  const MemoryFile input;
  if (input.fd < 0) SystemFailure();
  for (std::span<const std::uint8_t> rest = bytes; !rest.empty();) {
    const ssize_t count = ::write(input.fd, rest.data(), rest.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) SystemFailure();
    rest = rest.subspan(static_cast<std::size_t>(count));
  }
  ::fcntl(input.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return DecodeInProcess(DecodingProgram(), input.fd);
}

}  // namespace kestovar::archive
