/*
 * Defines fsync, fdatasync, rename, renameat and write in the test program, so that its calls
 * reach these first. Each wrapper asks Interrupted whether a failure is pending for its kind; if
 * so it returns -1 with errno set to EINTR, otherwise it forwards to the next definition, found
 * with dlsym. The counters are atomic, so calls may come from several threads.
 */
#include "support/interrupted_calls.h"

#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace kestovar::testing {
namespace {

// One counter for each Call, indexed by the enumerator's value; a new enumerator needs a larger
// array.
std::array<std::atomic<int>, 5> pending{};

std::atomic<int>& Pending(Call call) { return pending[static_cast<int>(call)]; }

// Takes one interruption when one is still to come.
bool Interrupted(Call call) {
  int left = Pending(call).load();
  while (left > 0) {
    // A failed exchange reloads left, and the loop tests it again. With one interruption left and
    // two threads calling, one takes it and the other sees 0 and goes through.
    if (Pending(call).compare_exchange_weak(left, left - 1)) {
      errno = EINTR;
      return true;
    }
  }
  return false;
}

template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT skips this program's own definition; calling the function by name would recurse.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The count replaces what was still pending and is not added to it; 0 cancels it.
void InterruptNextCalls(Call call, int times) { Pending(call).store(times); }

int InterruptionsLeft(Call call) { return Pending(call).load(); }

}  // namespace kestovar::testing

using kestovar::testing::Call;

extern "C" int fsync(int fd) {
  if (kestovar::testing::Interrupted(Call::kFsync)) return -1;
  static const auto real = kestovar::testing::Next<int (*)(int)>("fsync");
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  if (kestovar::testing::Interrupted(Call::kFdatasync)) return -1;
  static const auto real = kestovar::testing::Next<int (*)(int)>("fdatasync");
  return real(fd);
}

// The noexcept here and on renameat agrees with the C library's declarations.
extern "C" int rename(const char* from, const char* to) noexcept {
  if (kestovar::testing::Interrupted(Call::kRename)) return -1;
  static const auto real = kestovar::testing::Next<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
  if (kestovar::testing::Interrupted(Call::kRenameat)) return -1;
  static const auto real =
      kestovar::testing::Next<int (*)(int, const char*, int, const char*)>("renameat");
  return real(fromFolder, from, toFolder, to);
}

// The descriptor is not looked at, so a write to any file or terminal through this function can
// use up an interruption. An interrupted write has written nothing.
extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  if (kestovar::testing::Interrupted(Call::kWrite)) return -1;
  static const auto real = kestovar::testing::Next<ssize_t (*)(int, const void*, size_t)>("write");
  return real(fd, bytes, count);
}
