#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/platform.h"

namespace kestovar {

std::optional<int> PrinterPort(const Text& name) {
  Text upper;
  for (char c : name) upper.push_back(static_cast<char>(std::toupper(Code(c))));
  if (upper.size() == 5 && upper.back() == ':') upper.pop_back();
  if (upper.size() == 4 && upper.starts_with("LPT") && upper[3] >= '1' && upper[3] <= '3') {
    return upper[3] - '0';
  }
  return std::nullopt;
}

bool Platform::IsOpen(int channel) const {
  return channel >= 1 && channel <= kChannels &&
         channels_[channel - 1].mode != FileChannel::Mode::kClosed;
}

FileChannel& Platform::Channel(int channel, std::string_view location) {
  if (channel < 1 || channel > kChannels) Fail(kBadFileNumber, location);
  return channels_[channel - 1];
}

void Platform::OpenFile(char mode, int channel, const Text& name) {
  FileChannel& c = Channel(channel, "OpenFile");
  if (c.mode != FileChannel::Mode::kClosed) Fail(kFileAlreadyOpen, "OpenFile");
  if (mode != 'I' && mode != 'O') Fail(kBadFileMode, "OpenFile");
  PresentBeforeWait();
  try {
    if (const auto port = PrinterPort(name)) {
      c.sink = host_.printers.OpenPrinter(*port);
      c.isPrinter = true;
      c.mode = FileChannel::Mode::kOutput;
    } else if (mode == 'I') {
      c.input = host_.drives.ReadFile(name);
      c.position = 0;
      c.end = std::find(c.input.begin(), c.input.end(), 26) - c.input.begin();
      c.mode = FileChannel::Mode::kInput;
    } else {
      c.sink = host_.drives.CreateFile(name);
      c.isPrinter = false;
      c.mode = FileChannel::Mode::kOutput;
    }
  } catch (const HostFailure& failure) {
    Fail(failure.number, "OpenFile");
  }
  c.block.clear();
}

Text Platform::ReadField(int channel) {
  FileChannel& c = Channel(channel, "ReadField");
  if (c.mode == FileChannel::Mode::kClosed) Fail(kBadFileNumber, "ReadField");
  if (c.mode == FileChannel::Mode::kOutput) Fail(kInputPastEnd, "ReadField");
  if (c.position >= c.end) Fail(kInputPastEnd, "ReadField");
  return ReadTextField(c);
}

void Platform::SendBlock(FileChannel& c, std::string_view location) {
  PresentBeforeWait();
  try {
    c.sink->Write(c.block);
  } catch (const HostFailure& failure) {
    c.block.clear();
    Fail(failure.number, location);
  }
  c.block.clear();
}

void Platform::WriteText(int channel, std::string_view text, bool lineEnd) {
  FileChannel& c = Channel(channel, "WriteText");
  if (c.mode == FileChannel::Mode::kClosed) Fail(kBadFileNumber, "WriteText");
  if (c.mode == FileChannel::Mode::kInput) Fail(kBadFileMode, "WriteText");
  std::string bytes(text);
  if (lineEnd) bytes += "\r\n";
  for (char byte : bytes) {
    c.block.push_back(static_cast<std::uint8_t>(byte));
    if (c.block.size() == FileChannel::kBlockSize) SendBlock(c, "WriteText");
  }
}

void Platform::CloseChannel(FileChannel& c) {
  if (c.mode == FileChannel::Mode::kOutput) {
    // Whatever happens below, the channel is closed: nothing is sent twice.
    c.mode = FileChannel::Mode::kClosed;
    auto sink = std::move(c.sink);
    Bytes last = std::move(c.block);
    c.block.clear();
    last.push_back(26);
    // A file is written in whole blocks; a printer receives only the bytes and the end mark.
    if (!c.isPrinter) {
      last.resize((last.size() + FileChannel::kBlockSize - 1) / FileChannel::kBlockSize *
                      FileChannel::kBlockSize,
                  26);
    }
    PresentBeforeWait();
    sink->Write(last);
    sink->Close();
  }
  c = FileChannel{};
}

void Platform::CloseFile(int channel) {
  FileChannel& c = Channel(channel, "CloseFile");
  try {
    CloseChannel(c);
  } catch (const HostFailure& failure) {
    Fail(failure.number, "CloseFile");
  }
}

void Platform::CloseAllFiles() {
  for (int channel = 1; channel <= kChannels; ++channel) CloseFile(channel);
}

void Platform::ListDirectory() {
  std::vector<DirectoryEntry> entries;
  PresentBeforeWait();
  try {
    entries = host_.drives.ListFiles();
  } catch (const HostFailure& failure) {
    Fail(failure.number, "ListDirectory");
  }
  if (entries.empty()) Fail(kFileNotFound, "ListDirectory");
  const auto beep = [this] { Beep(); };
  for (const DirectoryEntry& entry : entries) {
    Text item = entry.name;
    item.resize(8, ' ');
    Text extension = entry.extension;
    extension.resize(3, ' ');
    item += extension[0] != ' ' ? '.' : ' ';
    item += extension;
    static_assert(8 + 1 + 3 == ListingLayout::kItemWidth);
    for (char c : item) grid_.WriteCode(Code(c), beep);
    // The next item would begin after the blank.
    if (grid_.cursor.column + 1 > ListingLayout::kLastItemColumn) {
      grid_.LineEnd();
    } else {
      grid_.WriteCode(' ', beep);
    }
  }
  if (grid_.cursor.column != 1) grid_.LineEnd();
  Present();
}

void Platform::LoadScreenImage(const Text& name, int /*displaySegment*/) {
  // The terminal has one cell store, whichever display memory the colour scheme names.
  Bytes image;
  PresentBeforeWait();
  try {
    image = host_.drives.ReadFile(name);
  } catch (const HostFailure& failure) {
    Fail(failure.number, "LoadScreenImage");
  }
  if (image.empty()) Fail(kInputPastEnd, "LoadScreenImage");
  if (image[0] != 253) Fail(kBadFileMode, "LoadScreenImage");
  if (image.size() < 7) Fail(kInputPastEnd, "LoadScreenImage");
  const std::size_t length = image[5] | (image[6] << 8);
  if (image.size() < 7 + length) Fail(kInputPastEnd, "LoadScreenImage");
  const std::size_t visible =
      std::min<std::size_t>(length, 2 * ScreenGrid::kRows * ScreenGrid::kColumns);
  for (std::size_t i = 0; i < visible; ++i) {
    Cell& cell = grid_.At(static_cast<int>(i / 160) + 1, static_cast<int>(i % 160) / 2 + 1);
    (i % 2 == 0 ? cell.character : cell.attribute) = image[7 + i];
  }
}

int Platform::ReadPort(int address) { return host_.machine.ReadPort(address) & 0xFF; }

Text Platform::DateString() {
  const MachineService::Date date = host_.machine.Today();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

}  // namespace kestovar
