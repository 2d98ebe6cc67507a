/*
 * Writes a whole buffer to a descriptor, polling whenever it would block, and waits for a
 * descriptor to become readable; both use one wait that resumes after signals.
 */
#include "host/io/fd_io.h"

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kestovar {

namespace {

// poll for one event, repeated when interrupted; false after limit.
bool WaitFor(int fd, short event, std::chrono::milliseconds limit) {
  // Fixed once, so that repeated interruptions cannot stretch the wait past limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd entry{.fd = fd, .events = event, .revents = 0};
    // A negative timeout would make poll wait forever, so a passed deadline becomes 0.
    const int ready = ::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready > 0) return true;
    // A poll error other than EINTR also gives true; only a timeout gives false.
    if (ready == 0 || errno != EINTR) return ready != 0;
  }
}

}  // namespace

int WriteAllWithin(int fd, std::span<const std::uint8_t> bytes, std::chrono::milliseconds limit) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return errno;
      // Error and hang-up states count as ready: the next write reports them.
      if (!WaitFor(fd, POLLOUT, limit)) return ETIMEDOUT;
      continue;
    }
    // Without this, writes that take nothing would repeat endlessly.
    if (written == 0) return EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

bool WaitReadable(int fd, std::chrono::milliseconds limit) { return WaitFor(fd, POLLIN, limit); }

}  // namespace kestovar
