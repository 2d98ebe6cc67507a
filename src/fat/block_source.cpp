/*
 * Reads and writes a volume by byte offset, whether it lies in a buffer, an image file or a block
 * device. ReadAt and WriteAt check the range first and then call the virtual ReadInside or
 * WriteInside, which rely on that check. OpenPathSource opens the path, finds the size those
 * checks use and hands the descriptor to a DescriptorSource, which closes it. Failures are thrown
 * as Error.
 */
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

void BlockSource::CheckBounds(std::uint64_t offset, std::size_t count) const {
  const std::uint64_t size = Size();
  // Subtracting after the first test avoids the overflow that offset + count could have. With a
  // size of 1000, 10 bytes at 990 pass and 11 do not; an empty access at 1000 passes.
  if (offset > size || count > size - offset) {
    throw Error(Fault::kDamaged, "an access past the end of the volume");
  }
}

void BlockSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) {
  CheckBounds(offset, into.size());
  ReadInside(offset, into);
}

void BlockSource::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  CheckBounds(offset, bytes.size());
  WriteInside(offset, bytes);
}

// The default for a source that does not override it.
void BlockSource::WriteInside(std::uint64_t, std::span<const std::uint8_t>) {
  throw Error(Fault::kReadOnly, "the volume is open for reading only");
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
    // A read may return fewer bytes than asked, so the loop goes on with the rest.
    into = into.subspan(static_cast<std::size_t>(count));
    offset += static_cast<std::uint64_t>(count);
  }
}

void DescriptorSource::WriteInside(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  // The base version throws, so the loop is not reached on a read-only source.
  if (!writable_) BlockSource::WriteInside(offset, bytes);
  while (!bytes.empty()) {
    const ssize_t count = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (count < 0) {
      if (errno == EINTR) continue;
      throw Error(Fault::kUnwritable, std::strerror(errno), errno);
    }
    // Without this a write that makes no progress would loop forever.
    if (count == 0) throw Error(Fault::kUnwritable, "nothing was written", EIO);
    bytes = bytes.subspan(static_cast<std::size_t>(count));
    offset += static_cast<std::uint64_t>(count);
  }
}

void DescriptorSource::Flush() {
  if (!writable_) return;
  // Interrupted by a signal, the flush has not failed: it is made again.
  while (::fdatasync(fd_) != 0) {
    if (errno != EINTR) throw Error(Fault::kUnwritable, std::strerror(errno), errno);
  }
}

std::unique_ptr<BlockSource> OpenPathSource(const std::filesystem::path& path, Access access) {
  const bool writable = access == Access::kReadWrite;
  const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    throw Error(writable ? Fault::kUnwritable : Fault::kUnreadable, std::strerror(errno), errno);
  // Takes the error by value, because close may change errno before the throw. It does not return,
  // so the code after a call runs only on success.
  auto fail = [fd](int error) {
    ::close(fd);
    throw Error(Fault::kUnreadable, std::strerror(error), error);
  };
  struct stat status {};
  if (::fstat(fd, &status) != 0) fail(errno);
  std::uint64_t size = 0;
  // Linux reports no capacity in a block device's st_size, so the driver is asked.
  if (S_ISBLK(status.st_mode)) {
    if (::ioctl(fd, BLKGETSIZE64, &size) != 0) fail(errno);
    // A drive without a diskette can open and report nothing to read.
    if (size == 0) fail(ENOMEDIUM);
  } else if (S_ISREG(status.st_mode)) {
    // A file without write permission is the user's write-protect tab, which binds root too.
    if (writable && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      ::close(fd);
      throw Error(Fault::kReadOnly, "the image file is write-protected");
    }
    size = static_cast<std::uint64_t>(status.st_size);
  } else {
    // Refuses directories, pipes and character devices, which have no fixed size to check against.
    fail(EINVAL);
  }
  return std::make_unique<DescriptorSource>(fd, size, writable);
}

}  // namespace kestovar::fat
