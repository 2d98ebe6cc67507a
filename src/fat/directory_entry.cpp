/*
 * Translates between the 32 raw bytes of a directory slot and a DirectoryEntry, and between a
 * dotted short name and its 11 blank-padded bytes. SlotKind is to be asked first, as ParseEntry
 * takes the slot to be in use and does not check it. The first name byte doubles as the slot's
 * state, which is why E5 and 05 are swapped in both directions.
 */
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

// The slot number stays 0, since the bytes do not tell it; a caller that needs it sets it.
DirectoryEntry ParseEntry(std::span<const std::uint8_t, kDirectoryEntryBytes> slot) {
  DirectoryEntry entry;
  std::copy_n(slot.begin(), 8, entry.name.begin());
  std::copy_n(slot.begin() + 8, 3, entry.extension.begin());
  if (slot[0] == kStandsForE5) entry.name[0] = static_cast<char>(kDeletedMark);
  entry.attributes = slot[11];
  entry.caseFlags = slot[12];
  entry.writeTime = static_cast<std::uint16_t>(slot[22] | (slot[23] << 8));
  entry.writeDate = static_cast<std::uint16_t>(slot[24] | (slot[25] << 8));
  entry.firstCluster = slot[26] | (static_cast<std::uint32_t>(slot[27]) << 8);
  // The casts come before the shifts: a byte promoted to int and shifted by 24 could reach the
  // sign bit.
  entry.size = slot[28] | (static_cast<std::uint32_t>(slot[29]) << 8) |
               (static_cast<std::uint32_t>(slot[30]) << 16) |
               (static_cast<std::uint32_t>(slot[31]) << 24);
  return entry;
}

// The first dot splits the name, and parts beyond 8 and 3 characters are cut without an error:
// "LONGFILENAME.TEXT" becomes LONGFILE and TEX. Letters keep their case.
std::array<std::uint8_t, 11> NameFields(std::string_view shortName) {
  std::array<std::uint8_t, 11> fields;
  fields.fill(' ');
  const std::size_t dot = shortName.find('.');
  const std::string_view name = shortName.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : shortName.substr(dot + 1);
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 8), fields.begin());
  std::copy_n(extension.begin(), std::min<std::size_t>(extension.size(), 3), fields.begin() + 8);
  if (fields[0] == kDeletedMark) fields[0] = kStandsForE5;
  return fields;
}

}  // namespace kestovar::fat
