#include "host/command_line/open_line.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>

namespace kestovar {
namespace {

// A signal handler reads it; an atomic int is lock-free there.
std::atomic<int> openLine{-1};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void SetOpenLine(int descriptor) { openLine.store(descriptor); }

void EndOpenLine() {
  const int descriptor = openLine.exchange(-1);
  if (descriptor < 0) return;
  // A terminal that takes nothing more would hold the command in its handler for good.
  pollfd room{descriptor, POLLOUT, 0};
  if (poll(&room, 1, 0) != 1 || (room.revents & POLLOUT) == 0) return;
  [[maybe_unused]] const ssize_t written = write(descriptor, "\n", 1);
}

}  // namespace kestovar
