#include "host/command_line/replaced_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestovar {

std::string ReplacedOutputRefusal(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "";
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if ((status.st_mode & kAnyWrite) == 0) {
    return path.string() + ": " + std::strerror(EACCES) + " (a read-only file is never replaced)";
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return path.string() + ": " + std::strerror(errno);
  }
  return "";
}

}  // namespace kestovar
