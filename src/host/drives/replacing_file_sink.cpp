#include "host/drives/replacing_file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "host/io/fd_io.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

constexpr int kNameAttempts = 100;

// Hidden, so that a listing never shows it, and short, so that any folder can hold it.
std::string TemporaryName(std::random_device& source) {
  char name[32];
  std::snprintf(name, sizeof name, ".kestovar-%08x%04x", source(), source() & 0xFFFF);
  return name;
}

}  // namespace

std::unique_ptr<ByteSink> ReplacingFileSink::Create(UniqueFd folder, std::string fileName,
                                                    std::optional<mode_t> mode) {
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
    std::unique_ptr<ReplacingFileSink> sink(new ReplacingFileSink(
        std::move(folder), std::move(file), std::move(temporaryName), std::move(fileName)));
    if (mode && ::fchmod(sink->file_.Get(), *mode) != 0) sink->Abandon(errno);
    return sink;
  }
  throw HostFailure{kDiskMediaError};
}

ReplacingFileSink::ReplacingFileSink(UniqueFd folder, UniqueFd file, std::string temporaryName,
                                     std::string fileName)
    : folder_(std::move(folder)),
      file_(std::move(file)),
      temporaryName_(std::move(temporaryName)),
      fileName_(std::move(fileName)) {}

ReplacingFileSink::~ReplacingFileSink() {
  if (file_.Valid()) RemoveTemporary();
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
}

}  // namespace kestovar
