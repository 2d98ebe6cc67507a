#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"
#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar::testing {

// A reference screen text written with the display's glyphs, as the cells hold it.
inline Text Cp437(std::string_view utf8) {
  Text codes;
  const std::u32string characters = DecodeUtf8(utf8).value();
  for (char32_t c : characters) codes.push_back(Char(Cp437Code(c).value_or('?')));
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
