#include "files/replacing_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "files/retrying_calls.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 100;

[[noreturn]] void ThrowError(int error) { throw std::system_error(error, std::generic_category()); }

std::string RandomName() {
  std::random_device source;
  char name[40];
  std::snprintf(name, sizeof name, ".kestovar-%08x%08x", source(), source());
  return name;
}

// A picture of many pages keeps a descriptor open for each until all are complete: the limit
// the system allows, where the usual one is lower.
int OpenRaisingLimit(const auto& open) {
  int fd = open();
  if (fd < 0 && errno == EMFILE) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
      limit.rlim_cur = limit.rlim_max;
      if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) fd = open();
    }
    if (fd < 0) errno = EMFILE;
  }
  return fd;
}

// Errors of a file system without unnamed files.
bool NoUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

}  // namespace

ReplacingFile::ReplacingFile(const fs::path& name, const RunInputs& inputs, Temporary temporary,
                             const std::optional<WrittenFile>& written) {
  const Target target = CheckTarget(name, inputs, Writing::kReplacing, written);
  if (target.refusal) throw TargetRefused(target.refusal);
  fileName_ = target.file;
  folderPath_ = fileName_.parent_path().empty() ? fs::path(".") : fileName_.parent_path();
  targetName_ = fileName_.filename().string();
  folder_ = UniqueFd(::open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder_.Valid()) ThrowError(errno);
  struct stat folderStatus {};
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if (::fstat(folder_.Get(), &folderStatus) == 0 && (folderStatus.st_mode & kAnyWrite) == 0) {
    throw TargetRefused(
        {name.string() + ": in a read-only folder (" + folderPath_.string() + "), never replaced",
         EACCES});
  }
  if (temporary == Temporary::kUnnamed) MakeUnnamed();
  if (!file_.Valid()) MakeNamed();
  if (target.status) KeepModeAndOwner(*target.status);
}

ReplacingFile::~ReplacingFile() { Drop(); }

void ReplacingFile::MakeUnnamed() {
  const int fd = OpenRaisingLimit(
      [&] { return ::openat(folder_.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666); });
  if (fd < 0 && !NoUnnamedFiles(errno)) ThrowError(errno);
  file_ = UniqueFd(fd);
}

void ReplacingFile::MakeNamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = RandomName();
    // Known to the handlers before it is there: a signal between the two would leave it.
    NamedTemporary known(folderPath_ / name);
    const int fd = OpenRaisingLimit([&] {
      return ::openat(folder_.Get(), name.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    });
    if (fd < 0) {
      if (errno == EEXIST) continue;
      ThrowError(errno);
    }
    file_ = UniqueFd(fd);
    temporaryName_ = std::move(name);
    known_ = std::move(known);
    return;
  }
  ThrowError(EEXIST);
}

void ReplacingFile::KeepModeAndOwner(const struct stat& status) {
  // The owner first: a change of owner may clear permission bits. Refused where the user may
  // not give the file away, which leaves it the user's, as a file the user makes.
  if (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) {
    if (::fchown(file_.Get(), status.st_uid, status.st_gid) != 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(file_.Get(), static_cast<uid_t>(-1), status.st_gid);
    }
  }
  // The permissions alone: a set-user or set-group bit is no label picture's.
  if (::fchmod(file_.Get(), status.st_mode & 0777) != 0) {
    const int error = errno;
    Drop();
    ThrowError(error);
  }
}

int ReplacingFile::Commit() {
  if (done_) return EBADF;
  int error = SyncFile(file_.Get());
  struct stat status {};
  if (error == 0 && ::fstat(file_.Get(), &status) != 0) error = errno;
  if (error == 0) error = PutInPlace();
  if (error != 0) {
    Drop();
    return error;
  }
  done_ = true;
  written_ = WrittenFile::Of(status);
  file_.Reset();
  known_ = NamedTemporary();
  // The content is in place; making the rename itself durable is only a best effort.
  SyncFile(folder_.Get());
  return 0;
}

// An unnamed file gets a random name of its own first: a link never replaces what it finds.
int ReplacingFile::PutInPlace() {
  if (temporaryName_.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
    for (int attempt = 0; attempt < kNameAttempts && temporaryName_.empty(); ++attempt) {
      std::string name = RandomName();
      NamedTemporary known(folderPath_ / name);
      if (::linkat(AT_FDCWD, self.c_str(), folder_.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporaryName_ = std::move(name);
        known_ = std::move(known);
      } else if (errno != EEXIST && errno != EINTR) {
        return errno;
      }
    }
    if (temporaryName_.empty()) return EEXIST;
  }
  const int error = RenameIn(folder_.Get(), temporaryName_, targetName_);
  if (error == 0) temporaryName_.clear();
  return error;
}

void ReplacingFile::Drop() {
  file_.Reset();
  if (!temporaryName_.empty() && folder_.Valid())
    ::unlinkat(folder_.Get(), temporaryName_.c_str(), 0);
  temporaryName_.clear();
  known_ = NamedTemporary();
  done_ = true;
}

}  // namespace kestovar
