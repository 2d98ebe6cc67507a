#include "host/io/fd_io.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace kestovar {

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;  // a device that takes nothing would keep us here forever
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

int ReadAll(int fd, Bytes& content) {
  std::array<std::uint8_t, 65536> buffer;
  for (;;) {
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count == 0) return 0;
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.insert(content.end(), buffer.begin(), buffer.begin() + count);
  }
}

}  // namespace kestovar
