/*
 * Streams an open host file on demand: a read goes straight to the descriptor, which the source
 * owns and keeps open for its own lifetime.
 */
#include "host/drives/file_source.h"

#include <cerrno>

#include "host/io/host_errors.h"

namespace kestovar {
namespace {

class DescriptorSource : public ByteSource {
 public:
  explicit DescriptorSource(UniqueFd file) : file_(std::move(file)) {}

  std::size_t Read(std::span<std::uint8_t> into) override {
    for (;;) {
      const ssize_t count = ::read(file_.Get(), into.data(), into.size());
      if (count >= 0) return static_cast<std::size_t>(count);
      // A signal that interrupts the read before any byte arrives only restarts it.
      if (errno != EINTR) ThrowDriveFailure(errno, Access::kRead);
    }
  }

 private:
  UniqueFd file_;
};

}  // namespace

std::unique_ptr<ByteSource> FileSource(UniqueFd file) {
  return std::make_unique<DescriptorSource>(std::move(file));
}

}  // namespace kestovar
