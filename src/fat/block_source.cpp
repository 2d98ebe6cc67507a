#include "fat/block_source.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fat/fat_error.h"

namespace kestovar::fat {

void BlockSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) {
  const std::uint64_t size = Size();
  if (offset > size || into.size() > size - offset) {
    throw Error(Fault::kDamaged, "a read past the end of the volume");
  }
  ReadInside(offset, into);
}

void BufferSource::ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) {
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
}

DescriptorSource::~DescriptorSource() { ::close(fd_); }

void DescriptorSource::ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) {
  while (!into.empty()) {
    const ssize_t count = ::pread(fd_, into.data(), into.size(), static_cast<off_t>(offset));
    if (count < 0) {
      if (errno == EINTR) continue;
      throw Error(Fault::kUnreadable, std::strerror(errno), errno);
    }
    // The file has shrunk since it was opened.
    if (count == 0) throw Error(Fault::kDamaged, "the image ends early");
    into = into.subspan(static_cast<std::size_t>(count));
    offset += static_cast<std::uint64_t>(count);
  }
}

std::unique_ptr<BlockSource> OpenPathSource(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw Error(Fault::kUnreadable, std::strerror(errno), errno);
  auto fail = [fd](int error) {
    ::close(fd);
    throw Error(Fault::kUnreadable, std::strerror(error), error);
  };
  struct stat status {};
  if (::fstat(fd, &status) != 0) fail(errno);
  std::uint64_t size = 0;
  if (S_ISBLK(status.st_mode)) {
    if (::ioctl(fd, BLKGETSIZE64, &size) != 0) fail(errno);
    // A drive without a diskette can open and report nothing to read.
    if (size == 0) fail(ENOMEDIUM);
  } else if (S_ISREG(status.st_mode)) {
    size = static_cast<std::uint64_t>(status.st_size);
  } else {
    fail(EINVAL);
  }
  return std::make_unique<DescriptorSource>(fd, size);
}

}  // namespace kestovar::fat
