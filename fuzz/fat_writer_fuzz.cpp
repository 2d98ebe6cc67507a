// A file written onto any bytes as a diskette image: the first two bytes give the new file's
// size and the third its content, the rest is the image. Either the write is refused and the
// image is untouched, or the new file reads back and every other file of the root directory
// reads as it did before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "fat/block_source.h"
#include "fat/fat_error.h"
#include "fat/volume.h"

namespace {

using namespace kestovar::fat;

constexpr std::size_t kHeaderBytes = 3;
constexpr char kWritten[] = "INITIAL2";

// An image in memory that takes writes.
class WritableMemory : public BlockSource {
 public:
  explicit WritableMemory(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }

 protected:
  void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::memcpy(into.data(), bytes_.data() + offset, into.size());
  }
  void WriteInside(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

std::optional<std::vector<std::uint8_t>> Content(Volume& volume, const DirectoryEntry& entry) {
  try {
    FileReader reader(volume, entry);
    std::vector<std::uint8_t> content(reader.Size());
    std::size_t total = 0;
    while (const std::size_t n = reader.Read(std::span(content).subspan(total))) total += n;
    if (total != content.size()) __builtin_trap();
    return content;
  } catch (const Error&) {
    return std::nullopt;
  }
}

// The readable files of the root directory by their slot, the one to be replaced left out.
std::map<std::uint32_t, std::vector<std::uint8_t>> OtherFiles(std::vector<std::uint8_t>& image) {
  std::map<std::uint32_t, std::vector<std::uint8_t>> files;
  Volume volume(std::make_unique<WritableMemory>(image));
  const std::optional<DirectoryEntry> replaced = volume.FindFile(kWritten);
  for (const DirectoryEntry& entry : volume.RootEntries()) {
    if (!entry.IsFile() || (replaced && entry.slot == replaced->slot)) continue;
    if (std::optional<std::vector<std::uint8_t>> content = Content(volume, entry)) {
      files[entry.slot] = std::move(*content);
    }
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const std::size_t length = data[0] | (data[1] << 8);
  std::vector<std::uint8_t> content(length);
  for (std::size_t i = 0; i < length; ++i) content[i] = static_cast<std::uint8_t>(data[2] + i);
  std::vector<std::uint8_t> image(data + kHeaderBytes, data + size);

  std::map<std::uint32_t, std::vector<std::uint8_t>> before;
  try {
    before = OtherFiles(image);
  } catch (const Error&) {
    return 0;  // no volume to write on
  }
  const std::vector<std::uint8_t> original = image;
  try {
    Volume(std::make_unique<WritableMemory>(image)).WriteFile(kWritten, content, {});
  } catch (const Error&) {
    if (image != original) __builtin_trap();  // a refused write changed the image
    return 0;
  }

  Volume volume(std::make_unique<WritableMemory>(image));
  const std::optional<DirectoryEntry> written = volume.FindFile(kWritten);
  if (!written || Content(volume, *written) != content) __builtin_trap();
  const std::vector<DirectoryEntry> entries = volume.RootEntries();
  for (const auto& [slot, bytes] : before) {
    const std::uint32_t at = slot;
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [at](const DirectoryEntry& e) { return e.slot == at; });
    if (entry == entries.end() || Content(volume, *entry) != bytes) __builtin_trap();
  }
  return 0;
}
