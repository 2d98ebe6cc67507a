#include "host/printers/alternating_pdf.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "drawing/replacing_picture.h"
#include "host/io/fd_io.h"
#include "host/io/unique_fd.h"

namespace kestovar {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// Writes all of `bytes` at `offset`, again where a signal cut it short.
int WriteAt(int file, std::string_view bytes, std::size_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += static_cast<std::size_t>(written);
  }
  return 0;
}

// Whether no other process has the file open: a reader of an earlier version (a viewer
// that keeps its file open) must never see it change under it.
bool OpenHereAlone(int file) {
  if (::fcntl(file, F_SETLEASE, F_WRLCK) != 0) return false;
  ::fcntl(file, F_SETLEASE, F_UNLCK);
  return true;
}

}  // namespace

AlternatingPdf::AlternatingPdf(std::filesystem::path target) : target_(std::move(target)) {}

AlternatingPdf::~AlternatingPdf() {
  if (!spare_) return;
  UniqueFd folder(
      ::open(FolderOf(drawing::LinkedFile(target_)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) DropSpare(folder.Get());
}

void AlternatingPdf::Forget() {
  spareKept_ = 0;
  published_.reset();
}

int AlternatingPdf::Publish(const drawing::GrowingPdf::Version& version) {
  const std::filesystem::path target = drawing::LinkedFile(target_);
  UniqueFd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) return errno;
  if (!spare_) {
    try {
      spare_ = CreateLockedTemporary(folder.Get(), ".pdf");
    } catch (const std::system_error& failure) {
      return failure.code().value();
    }
    spareKept_ = 0;
  }
  if (const int error = WriteSpare(folder.Get(), version)) return error;
  struct stat written {};
  if (::fstat(spare_->file.Get(), &written) != 0) {
    const int error = errno;
    DropSpare(folder.Get());
    return error;
  }
  const Written now{written.st_dev, written.st_ino, static_cast<std::size_t>(written.st_size),
                    version.kept.size()};
  const std::string name = target.filename().string();
  int error = SwapIn(folder.Get(), spare_->name, name);
  if (error == 0) {
    TakeSpare(folder.Get());
    published_ = now;
    return 0;
  }
  // Nothing there to swap with, or a file system that cannot swap: the version is renamed
  // over the target, and the next one is written whole.
  if (error == ENOENT || error == EINVAL || error == ENOSYS || error == ENOTSUP) {
    error = RenameIn(folder.Get(), spare_->name, name);
    if (error == 0) {
      spare_.reset();
      published_ = now;
      return 0;
    }
  }
  DropSpare(folder.Get());
  return error;
}

// The spare holds the version before the last one, whose final pages' bytes begin every later
// version: only what follows them is written.
int AlternatingPdf::WriteSpare(int folder, const drawing::GrowingPdf::Version& version) {
  const int file = spare_->file.Get();
  const std::size_t from = std::min(spareKept_, version.kept.size());
  int error = WriteAt(file, version.kept.substr(from), from);
  if (error == 0) error = WriteAt(file, version.rest, version.kept.size());
  const auto size = static_cast<off_t>(version.kept.size() + version.rest.size());
  if (error == 0 && ::ftruncate(file, size) != 0) error = errno;
  if (error != 0) DropSpare(folder);
  return error;
}

// After the swap the spare's name holds what stood at the target. It is kept to be written
// over only when it is the version this printer put there and no one else has it open or
// linked; else it is removed, as a rename over it would have.
void AlternatingPdf::TakeSpare(int folder) {
  LockedTemporary& spare = *spare_;
  UniqueFd file(::openat(folder, spare.name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  const bool ours = file.Valid() && ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 &&
                    ::fstat(file.Get(), &status) == 0 && published_ &&
                    status.st_dev == published_->device && status.st_ino == published_->inode &&
                    static_cast<std::size_t>(status.st_size) == published_->size &&
                    status.st_nlink == 1 && OpenHereAlone(file.Get());
  if (!ours) {
    DropSpare(folder);
    return;
  }
  spare.lock = UniqueFd(::dup(file.Get()));
  spare.file = std::move(file);
  spareKept_ = published_->kept;
}

void AlternatingPdf::DropSpare(int folder) {
  ::unlinkat(folder, spare_->name.c_str(), 0);
  spare_.reset();
  spareKept_ = 0;
}

}  // namespace kestovar
