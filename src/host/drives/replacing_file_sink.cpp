#include "host/drives/replacing_file_sink.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "host/io/fd_io.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kTemporaryPrefix = ".kestovar-";
constexpr std::size_t kTemporaryDigits = 12;

// Hidden, so that a listing never shows it, and short, so that any folder can hold it.
std::string TemporaryName(std::random_device& source) {
  char name[32];
  std::snprintf(name, sizeof name, ".kestovar-%08x%04x", source(), source() & 0xFFFF);
  return name;
}

bool IsTemporaryName(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return false;
  name.remove_prefix(kTemporaryPrefix.size());
  return name.size() == kTemporaryDigits &&
         name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A writer holds the lock on its temporary file until the file is renamed; one whose lock is
// free was left by a save that was killed.
void RemoveLeftover(int folder, const char* name) {
  UniqueFd file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.Valid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat opened {
  }, named{};
  if (::fstat(file.Get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
      ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named)) {
    ::unlinkat(folder, name, 0);
  }
}

void RemoveLeftovers(int folder) {
  const int listed = ::dup(folder);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return;
  }
  ::rewinddir(entries);
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(entries)) {
    if (IsTemporaryName(entry->d_name)) leftovers.emplace_back(entry->d_name);
  }
  ::closedir(entries);
  for (const std::string& name : leftovers) RemoveLeftover(folder, name.c_str());
}

}  // namespace

std::unique_ptr<ByteSink> ReplacingFileSink::Create(UniqueFd folder, std::string fileName,
                                                    std::optional<mode_t> mode) {
  RemoveLeftovers(folder.Get());
  std::random_device source;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string temporaryName = TemporaryName(source);
    // 0666 lets the umask decide a new file's permissions, as for any file the user creates.
    UniqueFd file(::openat(folder.Get(), temporaryName.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.Valid()) {
      if (errno == EEXIST) continue;
      ThrowDriveFailure(errno, Access::kWrite);
    }
    // Locked at once; a file that another save removed as a leftover before that is given up.
    UniqueFd lock(::dup(file.Get()));
    struct stat status {};
    if (!lock.Valid() || ::flock(lock.Get(), LOCK_EX) != 0 || ::fstat(lock.Get(), &status) != 0) {
      const int error = errno;
      ::unlinkat(folder.Get(), temporaryName.c_str(), 0);
      ThrowDriveFailure(error, Access::kWrite);
    }
    if (status.st_nlink == 0) continue;
    std::unique_ptr<ReplacingFileSink> sink(
        new ReplacingFileSink(std::move(folder), std::move(file), std::move(lock),
                              std::move(temporaryName), std::move(fileName)));
    if (mode && ::fchmod(sink->file_.Get(), *mode) != 0) sink->Abandon(errno);
    return sink;
  }
  throw HostFailure{kDiskMediaError};
}

ReplacingFileSink::ReplacingFileSink(UniqueFd folder, UniqueFd file, UniqueFd lock,
                                     std::string temporaryName, std::string fileName)
    : folder_(std::move(folder)),
      file_(std::move(file)),
      lock_(std::move(lock)),
      temporaryName_(std::move(temporaryName)),
      fileName_(std::move(fileName)) {}

ReplacingFileSink::~ReplacingFileSink() {
  if (!closed_ && lock_.Valid()) RemoveTemporary();
}

void ReplacingFileSink::Write(std::span<const std::uint8_t> bytes) {
  if (failure_ != 0) throw HostFailure{failure_};
  if (closed_) throw std::logic_error("ReplacingFileSink: write after Close");
  if (const int error = WriteAll(file_.Get(), bytes)) Abandon(error);
}

void ReplacingFileSink::Close() {
  if (failure_ != 0) throw HostFailure{failure_};
  if (closed_) return;
  if (::fsync(file_.Get()) != 0) Abandon(errno);
  if (const int error = file_.Close()) Abandon(error);
  if (::renameat(folder_.Get(), temporaryName_.c_str(), folder_.Get(), fileName_.c_str()) != 0) {
    Abandon(errno);
  }
  closed_ = true;
  lock_.Reset();
  // The new content is in place; making the rename itself durable is only a best effort.
  ::fsync(folder_.Get());
}

void ReplacingFileSink::Abandon(int error) {
  RemoveTemporary();
  failure_ = DriveFailure(error, Access::kWrite);
  throw HostFailure{failure_};
}

void ReplacingFileSink::RemoveTemporary() {
  file_.Reset();
  ::unlinkat(folder_.Get(), temporaryName_.c_str(), 0);
  lock_.Reset();
}

}  // namespace kestovar
