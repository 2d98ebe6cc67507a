#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestovar::fat {

namespace attribute {
constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kHidden = 0x02;
constexpr std::uint8_t kSystem = 0x04;
constexpr std::uint8_t kVolumeLabel = 0x08;
constexpr std::uint8_t kDirectory = 0x10;
constexpr std::uint8_t kLongName = 0x0F;
}  // namespace attribute

constexpr std::size_t kDirectoryEntryBytes = 32;

// One entry in use of a directory. The name fields are as the directory holds them, except
// that a first byte 05 is given back as the E5 it stands for.
struct DirectoryEntry {
  std::array<char, 8> name{};
  std::array<char, 3> extension{};
  std::uint8_t attributes = 0;
  // Which parts of the short name are shown in lower case (bits 08 name, 10 extension).
  std::uint8_t caseFlags = 0;
  std::uint16_t writeTime = 0;  // hours << 11 | minutes << 5 | seconds / 2
  std::uint16_t writeDate = 0;  // (year - 1980) << 9 | month << 5 | day
  std::uint32_t firstCluster = 0;
  std::uint32_t size = 0;
  std::uint32_t slot = 0;  // its place in the directory, counted in entries from 0

  bool IsLongName() const { return attributes == attribute::kLongName; }
  bool IsVolumeLabel() const { return !IsLongName() && (attributes & attribute::kVolumeLabel); }
  bool IsDirectory() const { return !IsLongName() && (attributes & attribute::kDirectory); }
  // A file DOS lists: not hidden, not system, no label, no directory.
  bool IsOrdinaryFile() const {
    return !IsLongName() && (attributes & (attribute::kHidden | attribute::kSystem |
                                           attribute::kVolumeLabel | attribute::kDirectory)) == 0;
  }
  // Any file a program can open by its name, hidden and system ones included.
  bool IsFile() const { return !IsLongName() && !IsVolumeLabel() && !IsDirectory(); }
  // "NAME.EXT", or "NAME" without an extension.
  std::string ShortName() const;
};

enum class Slot { kEnd, kFree, kUsed };

// What the 32 bytes of a directory slot hold: the end of the directory, a deleted or unused
// entry, or an entry in use.
Slot SlotKind(std::span<const std::uint8_t, kDirectoryEntryBytes> slot);
DirectoryEntry ParseEntry(std::span<const std::uint8_t, kDirectoryEntryBytes> slot);

// The name fields of a short name "NAME.EXT" as a directory entry holds them (a first E5 as
// 05), blank-padded: 11 bytes.
std::array<std::uint8_t, 11> NameFields(std::string_view shortName);

}  // namespace kestovar::fat
