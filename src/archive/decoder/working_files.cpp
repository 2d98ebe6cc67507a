// The files libdsk opens by name, served from descriptors: its input, and the working files it
// makes (an advanced TeleDisk file unpacked), kept in memory where nothing outlives the process
// and no path is ever opened. These definitions take the place of the C library's for libdsk;
// any other name does not exist for it.
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "archive/decoding_protocol.h"

namespace {

using namespace kestovar::archive::decoding;

// An unpacked file is unpacked once; more at a time is no diskette.
constexpr int kMostWorkingFiles = 2;

struct WorkingFile {
  std::string name;
  int fd = -1;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the process's own files
std::array<WorkingFile, kMostWorkingFiles> workingFiles;
int madeFiles = 0;

WorkingFile* WorkingFileNamed(const char* name) {
  for (WorkingFile& file : workingFiles) {
    if (file.fd >= 0 && file.name == name) return &file;
  }
  return nullptr;
}

// The descriptor under the name, read from its start; -1 with errno for a name that is none.
int Reopened(const char* name, bool truncate) {
  int held = -1;
  if (std::strcmp(name, kInputName) == 0) {
    held = kInputFd;
    truncate = false;
  } else if (const WorkingFile* file = WorkingFileNamed(name)) {
    held = file->fd;
  } else {
    errno = ENOENT;
    return -1;
  }
  const int fd = ::dup(held);
  if (fd < 0) return -1;
  ::lseek(fd, 0, SEEK_SET);
  if (truncate && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

extern "C" {

FILE* fopen(const char* name, const char* mode) {
  const int fd = Reopened(name, mode[0] == 'w');
  if (fd < 0) return nullptr;
  // The input is read only, whatever libdsk asks for.
  FILE* stream = ::fdopen(fd, std::strcmp(name, kInputName) == 0 ? "rb" : mode);
  if (stream == nullptr) ::close(fd);
  return stream;
}

int mkstemp(char* pattern) {
  WorkingFile* free = nullptr;
  for (WorkingFile& file : workingFiles) {
    if (file.fd < 0) free = &file;
  }
  const std::size_t length = std::strlen(pattern);
  if (free == nullptr || length < 6) {
    errno = free == nullptr ? EMFILE : EINVAL;
    return -1;
  }
  // A name unique in the process, for libdsk to open again.
  ++madeFiles;
  for (int place = 1, number = madeFiles; place <= 6; ++place, number /= 10) {
    pattern[length - place] = static_cast<char>('0' + number % 10);
  }
  const int fd = ::memfd_create("libdsk working file", MFD_CLOEXEC);
  if (fd < 0) return -1;
  const int given = ::dup(fd);
  if (given < 0) {
    ::close(fd);
    return -1;
  }
  *free = {pattern, fd};
  return given;
}

int remove(const char* name) noexcept {
  WorkingFile* file = WorkingFileNamed(name);
  if (file == nullptr) {
    errno = ENOENT;
    return -1;
  }
  ::close(file->fd);
  *file = {};
  return 0;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's own name, which libdsk calls
int __xstat(int, const char* name, struct stat* status) {
  const int fd = Reopened(name, false);
  if (fd < 0) return -1;
  // The descriptor's own call: the C library's takes a path, which the filter refuses.
  const auto done = static_cast<int>(::syscall(SYS_fstat, fd, status));
  ::close(fd);
  return done;
}

}  // extern "C"
