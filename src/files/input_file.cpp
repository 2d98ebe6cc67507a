/*
 * Opens a path for reading, turning away what is not a plain file with a message in place of a
 * descriptor, and reads a descriptor to its end.
 */
#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestovar {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  return "";
}

}  // namespace

InputFile OpenInputFile(const std::filesystem::path& path) {
  // Not waiting in open: a FIFO that nobody writes would keep it there for ever.
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) return {{}, path.string() + ": " + std::strerror(errno)};
  struct stat status {};
  // Asks the open descriptor, not the path, so the answer holds for the very file that will be
  // read.
  if (::fstat(file.Get(), &status) != 0) return {{}, path.string() + ": " + std::strerror(errno)};
  if (const std::string kind = KindOf(status.st_mode); !kind.empty()) {
    return {{}, path.string() + ": " + kind + ", not a file to read"};
  }
  // Non-blocking mode was only for the open; later reads should wait for data.
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return {std::move(file), ""};
}

// Appends to text and returns 0 or the errno value; after an error, text keeps what was read
// before it.
int ReadToEnd(int file, std::string& text) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = ::read(file, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return 0;
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace kestovar
