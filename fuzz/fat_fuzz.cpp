// Any bytes as a diskette image, raw or in one of the archive formats (a fuzzed ImageDisk,
// TeleDisk or CopyQM file, or a fuzzed archive): each volume is refused as damage or read, its
// listing, label, free space and every listed file, without a crash, a hang or a read outside
// the bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "archive/diskette_file.h"
#include "fat/fat_error.h"
#include "fat/volume.h"

namespace {

using namespace kestovar;

void ReadVolume(std::unique_ptr<fat::BlockSource> source) {
  try {
    fat::Volume volume(std::move(source));
    volume.RootEntries();
    volume.Label();
    volume.FreeClusters();
    std::vector<std::uint8_t> buffer(4096);
    for (const fat::DirectoryEntry& entry : volume.ListedFiles()) {
      fat::FileReader reader(volume, entry);
      std::size_t total = 0;
      while (const std::size_t n = reader.Read(buffer)) total += n;
      if (total != entry.size) __builtin_trap();
    }
  } catch (const fat::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    const std::optional<archive::DisketteFile> file = archive::ReadDisketteBytes(bytes);
    if (!file) {
      ReadVolume(std::make_unique<fat::BufferSource>(bytes));
      return 0;
    }
    if (file->diskettes.empty()) __builtin_trap();
    for (const archive::HeldDiskette& diskette : file->diskettes) {
      if (diskette.image == nullptr) continue;
      ReadVolume(std::make_unique<archive::SectorImageSource>(diskette.image));
    }
  } catch (const fat::Error&) {
  }
  return 0;
}
