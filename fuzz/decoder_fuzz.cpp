// Any bytes as the input of the decoding process, confined as it always is: the process may
// crash, hang or be ended by its filter, but the program gets a diskette whose numbers hold,
// or damage, or a file of no kind, and never a result it cannot use.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "archive/decoding_process.h"
#include "fat/fat_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestovar;
  const int input = ::memfd_create("fuzzed diskette", MFD_CLOEXEC);
  if (input < 0 || ::write(input, data, size) != static_cast<ssize_t>(size)) __builtin_trap();
  try {
    const std::optional<archive::SectorImage> image =
        archive::DecodeInProcess(archive::DecodingProgram(), input);
    if (image) {
      const std::uint64_t sectors = image->bytes.size() / image->sectorSize;
      if (image->bytes.empty() || image->bytes.size() % image->sectorSize != 0) __builtin_trap();
      if (!std::is_sorted(image->unreadableSectors.begin(), image->unreadableSectors.end()) ||
          (!image->unreadableSectors.empty() && image->unreadableSectors.back() >= sectors)) {
        __builtin_trap();
      }
    }
  } catch (const fat::Error& error) {
    // The process could not be started or confined: nothing was tried.
    if (error.fault() == fat::Fault::kUnreadable) __builtin_trap();
  }
  ::close(input);
  return 0;
}
