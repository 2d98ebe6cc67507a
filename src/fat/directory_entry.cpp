#include "fat/directory_entry.h"

#include <algorithm>

namespace kestovar::fat {
namespace {

constexpr std::uint8_t kEndMark = 0x00;
constexpr std::uint8_t kDeletedMark = 0xE5;
constexpr std::uint8_t kStandsForE5 = 0x05;

std::string Trimmed(const char* begin, const char* end) {
  while (end != begin && end[-1] == ' ') --end;
  return std::string(begin, end);
}

}  // namespace

std::string DirectoryEntry::ShortName() const {
  std::string result = Trimmed(name.data(), name.data() + name.size());
  const std::string ext = Trimmed(extension.data(), extension.data() + extension.size());
  if (!ext.empty()) result += "." + ext;
  return result;
}

Slot SlotKind(std::span<const std::uint8_t, kDirectoryEntryBytes> slot) {
  if (slot[0] == kEndMark) return Slot::kEnd;
  if (slot[0] == kDeletedMark) return Slot::kFree;
  return Slot::kUsed;
}

DirectoryEntry ParseEntry(std::span<const std::uint8_t, kDirectoryEntryBytes> slot) {
  DirectoryEntry entry;
  std::copy_n(slot.begin(), 8, entry.name.begin());
  std::copy_n(slot.begin() + 8, 3, entry.extension.begin());
  if (slot[0] == kStandsForE5) entry.name[0] = static_cast<char>(kDeletedMark);
  entry.attributes = slot[11];
  entry.firstCluster = slot[26] | (static_cast<std::uint32_t>(slot[27]) << 8);
  entry.size = slot[28] | (static_cast<std::uint32_t>(slot[29]) << 8) |
               (static_cast<std::uint32_t>(slot[30]) << 16) |
               (static_cast<std::uint32_t>(slot[31]) << 24);
  return entry;
}

}  // namespace kestovar::fat
