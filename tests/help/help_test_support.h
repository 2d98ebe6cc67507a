#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/cp437.h"
#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar::testing {

// The characters of a UTF-8 text; the test's own texts are well-formed.
inline std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) value = (value << 6) | (text[i + k] & 0x3F);
    characters.push_back(value);
    i += 1 + extra;
  }
  return characters;
}

// Code page 437 has no glyph beyond U+FFFF.
inline std::string EncodeUtf8(char32_t c) {
  const auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (c < 0x80) return {byte(c)};
  if (c < 0x800) return {byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F))};
  return {byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F))};
}

// A reference screen text written with the display's glyphs, as the cells hold it.
inline Text Cp437(std::string_view utf8) {
  Text codes;
  for (char32_t c : DecodeUtf8(utf8)) codes.push_back(Char(Cp437Code(c).value_or('?')));
  return codes;
}

// A screen image file whose cells all hold one character and attribute, for image length
// `length` (4000 for a full screen).
inline std::string FilledImage(char character, int attribute, int length = 4000) {
  std::string bytes = {'\xFD',           '\x00', '\xB8', '\x00', '\x00', Char(length & 0xFF),
                       Char(length >> 8)};
  for (int i = 0; i < length; ++i) bytes.push_back(i % 2 == 0 ? character : Char(attribute));
  return bytes;
}

// Drives that note every file read and can look at the screen at that moment.
class RecordingDrives : public DriveService {
 public:
  explicit RecordingDrives(std::unique_ptr<DriveService> drives) : drives_(std::move(drives)) {}

  std::unique_ptr<ByteSource> OpenFile(const Text& dosName) override {
    reads.push_back(dosName);
    if (onRead) onRead(dosName);
    return drives_->OpenFile(dosName);
  }
  std::unique_ptr<ByteSink> CreateFile(const Text& dosName) override {
    return drives_->CreateFile(dosName);
  }
  std::vector<DirectoryEntry> ListFiles() override { return drives_->ListFiles(); }
  int SelectDrive(int drive) override { return drives_->SelectDrive(drive); }
  int CurrentDrive() override { return drives_->CurrentDrive(); }
  std::optional<FreeSpace> GetFreeSpace(int drive) override { return drives_->GetFreeSpace(drive); }

  std::vector<Text> reads;
  std::function<void(const Text&)> onRead;

 private:
  std::unique_ptr<DriveService> drives_;
};

}  // namespace kestovar::testing
