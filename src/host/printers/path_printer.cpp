#include "host/printers/path_printer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/target_check.h"
#include "files/unique_fd.h"
#include "host/io/fd_io.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

class DescriptorSink : public ByteSink {
 public:
  DescriptorSink(std::shared_ptr<UniqueFd> output, std::chrono::milliseconds limit)
      : output_(std::move(output)), limit_(limit) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    if (const int error = WriteAllWithin(output_->Get(), bytes, limit_)) {
      throw HostFailure{PrinterFailure(error)};
    }
  }

  void Close() override {
    if (const int error = output_->Close()) throw HostFailure{PrinterFailure(error)};
  }

 private:
  // Shared with whoever watches the printer's status while it is open.
  std::shared_ptr<UniqueFd> output_;
  std::chrono::milliseconds limit_;
};

}  // namespace

std::unique_ptr<ByteSink> OpenPathPrinter(const std::string& path, std::chrono::milliseconds limit,
                                          std::weak_ptr<const UniqueFd>* descriptor,
                                          const RunInputs& inputs) {
  const Target target = CheckTarget(path, inputs, Writing::kStreaming);
  if (target.refusal) throw HostFailure{PrinterOpenFailure(target.refusal.error)};
  const bool device = target.status && !S_ISREG(target.status->st_mode);
  // Not blocking while opening: a pipe that nobody reads fails at once instead of hanging.
  // The file checked is the one opened: a name that has become a link since is not followed.
  const int flags = device ? O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC
                           : O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  UniqueFd output(::open(target.file.c_str(), flags, 0666));
  if (!output.Valid()) throw HostFailure{PrinterOpenFailure(errno)};
  // A device stays non-blocking: one that takes no bytes for the limit is a timeout.
  auto shared = std::make_shared<UniqueFd>(std::move(output));
  if (descriptor != nullptr) *descriptor = shared;
  return std::make_unique<DescriptorSink>(std::move(shared), limit);
}

}  // namespace kestovar
