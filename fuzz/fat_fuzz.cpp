// Any bytes as a diskette image: the volume is refused as damage or read, its listing, label,
// free space and every listed file, without a crash, a hang or a read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fat/fat_error.h"
#include "fat/volume.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestovar::fat;
  try {
    const std::unique_ptr<Volume> volume = Volume::OpenBuffer(std::span(data, size));
    volume->RootEntries();
    volume->Label();
    volume->FreeClusters();
    std::vector<std::uint8_t> buffer(4096);
    for (const DirectoryEntry& entry : volume->ListedFiles()) {
      FileReader reader(*volume, entry);
      std::size_t total = 0;
      while (const std::size_t n = reader.Read(buffer)) total += n;
      if (total != entry.size) __builtin_trap();
    }
  } catch (const Error&) {
  }
  return 0;
}
