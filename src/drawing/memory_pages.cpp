/*
 * Gives each page number an anonymous memory file, made when the number is first asked for and
 * kept in a map, so that Read gets back what was drawn through the same descriptor.
 */
#include "drawing/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "drawing/drawing_error.h"
#include "drawing/output_format.h"

namespace kestovar::drawing {
namespace {

// Building the message can change errno, so it is set again last: PageDrawer reads it while
// handling the exception.
[[noreturn]] void Fail(const std::filesystem::path& name, int error) {
  DrawingError failure("cannot write " + name.string() + ": " + std::strerror(error));
  errno = error;
  throw failure;
}

}  // namespace

MemoryPages::MemoryPages(std::filesystem::path name) : name_(std::move(name)) {}

int MemoryPages::Page(int page) {
  const std::lock_guard lock(mutex_);
  UniqueFd& file = pages_[page];
  if (!file.Valid()) file = UniqueFd(::memfd_create("kestovar page", MFD_CLOEXEC));
  if (!file.Valid()) Fail(Name(page), errno);
  return file.Get();
}

std::filesystem::path MemoryPages::Name(int page) const { return PageFilePath(name_, page); }

std::string MemoryPages::Read(int page) {
  const int file = Page(page);
  std::string bytes;
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    // Reading at an explicit offset leaves the descriptor's own file position unmoved.
    const ssize_t count = ::pread(file, buffer, sizeof buffer, at);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) Fail(Name(page), errno);
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
    at += count;
  }
}

}  // namespace kestovar::drawing
