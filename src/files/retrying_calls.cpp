/*
 * Turns write, fsync and renameat into calls that return an errno value and go round again on
 * EINTR.
 */
#include "files/retrying_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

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
    // A write may take only part: of 10 bytes with 4 taken, the next round offers the remaining 6.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

int SyncFile(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int RenameIn(int folder, const std::string& from, const std::string& to) {
  while (::renameat(folder, from.c_str(), folder, to.c_str()) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace kestovar
