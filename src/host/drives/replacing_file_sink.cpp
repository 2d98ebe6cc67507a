/*
 * Collects new content in a locked temporary file and puts it in place by a rename. Open clears
 * leftovers, makes the temporary and sets its mode, then Write adds bytes and Close syncs, closes
 * and renames, in that order. A failing step goes through Abandon, which removes the temporary and
 * keeps the errno in error_, so later calls throw the same failure again.
 */
#include "host/drives/replacing_file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "host/io/fd_io.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {
std::unique_ptr<ByteSink> ReplacingFileSink::Create(UniqueFd folder, std::string fileName,
                                                    std::optional<mode_t> mode) {
  try {
    return Open(std::move(folder), std::move(fileName), mode);
  } catch (const std::system_error& failure) {
    ThrowDriveFailure(failure.code().value(), Access::kWrite);
  }
}

std::unique_ptr<ReplacingFileSink> ReplacingFileSink::Open(UniqueFd folder, std::string fileName,
                                                           std::optional<mode_t> mode) {
  RemoveLeftoverTemporaries(folder.Get());
  LockedTemporary temporary = CreateLockedTemporary(folder.Get());
  std::unique_ptr<ReplacingFileSink> sink(
      new ReplacingFileSink(std::move(folder), std::move(temporary), std::move(fileName)));
  // fchmod ignores the umask, so the kept permissions arrive exactly as given.
  if (mode && ::fchmod(sink->temporary_.file.Get(), *mode) != 0) {
    // Saved first, because the cleanup's own system calls may overwrite errno.
    const int error = errno;
    sink->RemoveTemporary();
    throw std::system_error(error, std::generic_category());
  }
  return sink;
}

ReplacingFileSink::ReplacingFileSink(UniqueFd folder, LockedTemporary temporary,
                                     std::string fileName)
    : folder_(std::move(folder)),
      temporary_(std::move(temporary)),
      fileName_(std::move(fileName)) {}

ReplacingFileSink::~ReplacingFileSink() {
  // Abandon has already reset the lock, so a failed sink is not cleaned up twice.
  if (!closed_ && temporary_.lock.Valid()) RemoveTemporary();
}

void ReplacingFileSink::Write(std::span<const std::uint8_t> bytes) {
  if (error_ != 0) throw HostFailure{DriveFailure(error_, Access::kWrite)};
  if (closed_) throw std::logic_error("ReplacingFileSink: write after Close");
  if (const int error = WriteAll(temporary_.file.Get(), bytes)) Abandon(error);
}

void ReplacingFileSink::Close() {
  if (error_ != 0) throw HostFailure{DriveFailure(error_, Access::kWrite)};
  if (closed_) return;
  // The data must reach the disk before the rename, or a crash could leave the file's name on
  // incomplete content. The close is checked because some file systems report write errors only
  // there.
  if (const int error = SyncFile(temporary_.file.Get())) Abandon(error);
  if (const int error = temporary_.file.Close()) Abandon(error);
  if (const int error = RenameIn(folder_.Get(), temporary_.name, fileName_)) Abandon(error);
  closed_ = true;
  // Released only after the rename: until then an unlocked temporary could be taken for a leftover
  // and removed.
  temporary_.lock.Reset();
  // The new content is in place; making the rename itself durable is only a best effort.
  SyncFile(folder_.Get());
}

void ReplacingFileSink::Abandon(int error) {
  RemoveTemporary();
  error_ = error;
  throw HostFailure{DriveFailure(error, Access::kWrite)};
}

void ReplacingFileSink::RemoveTemporary() {
  temporary_.file.Reset();
  ::unlinkat(folder_.Get(), temporary_.name.c_str(), 0);
  // The lock goes last, so the name stays protected until it is unlinked.
  temporary_.lock.Reset();
}

}  // namespace kestovar
