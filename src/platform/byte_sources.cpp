/*
 * Serves bytes already in memory through the ByteSource interface.
 */
#include <algorithm>

#include "platform/host_services.h"

namespace kestovar {
namespace {

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(Bytes bytes) : bytes_(std::move(bytes)) {}

  std::size_t Read(std::span<std::uint8_t> into) override {
    // position_ never passes the size, so the subtraction cannot wrap. With 10 bytes held, reads
    // of 8 return 8, 2 and then 0, the end.
    const std::size_t count = std::min(into.size(), bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, into.begin());
    position_ += count;
    return count;
  }

 private:
  Bytes bytes_;
  std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> SourceOf(Bytes bytes) {
  return std::make_unique<MemorySource>(std::move(bytes));
}

}  // namespace kestovar
