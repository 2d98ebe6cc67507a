/*
 * Hands a program's bytes to a ReplacingFile and turns its errors into the failures DOS would
 * give. Write adds to the new content and Close commits it; the first failure drops the file, and
 * both methods raise it again from then on.
 */
#include "host/drives/replacing_file_sink.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "files/retrying_calls.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {

std::unique_ptr<ByteSink> ReplacingFileSink::Create(const std::filesystem::path& file) {
  try {
    return std::make_unique<ReplacingFileSink>(std::make_unique<ReplacingFile>(file, RunInputs{}));
  } catch (const TargetRefused& refused) {
    // Write-protected, as DOS says of a read-only file or folder, for root too.
    ThrowDriveFailure(refused.Error(), Access::kWrite);
  } catch (const std::system_error& failure) {
    ThrowDriveFailure(failure.code().value(), Access::kWrite);
  }
}

ReplacingFileSink::ReplacingFileSink(std::unique_ptr<ReplacingFile> file)
    : file_(std::move(file)) {}

void ReplacingFileSink::Write(std::span<const std::uint8_t> bytes) {
  if (error_ != 0) throw HostFailure{DriveFailure(error_, Access::kWrite)};
  if (closed_) throw std::logic_error("ReplacingFileSink: write after Close");
  if (const int error = WriteAll(file_->Descriptor(), bytes)) Abandon(error);
}

void ReplacingFileSink::Close() {
  if (error_ != 0) throw HostFailure{DriveFailure(error_, Access::kWrite)};
  if (closed_) return;
  if (const int error = file_->Commit()) Abandon(error);
  // Set only after Commit succeeded, so a second Close does nothing and a Write after it is a
  // logic error.
  closed_ = true;
}

void ReplacingFileSink::Abandon(int error) {
  // file_ is null from here on, which is why Write and Close test error_ before they use it.
  file_.reset();
  error_ = error;
  throw HostFailure{DriveFailure(error, Access::kWrite)};
}

}  // namespace kestovar
