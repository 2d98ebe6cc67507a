#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "platform/platform.h"
#include "platform/printer_port.h"

namespace kestovar {
namespace {

// What a failure names after its message: the printer, and under it what the printer said.
std::string WithNote(std::string detail, const HostFailure& failure) {
  // With detail "LPT1" and a note the result is two lines; with an empty detail the note stands
  // alone, without an empty line before it.
  if (failure.note.empty()) return detail;
  return detail.empty() ? failure.note : detail + '\n' + failure.note;
}

}  // namespace

// An out-of-range number simply gives false here, whereas Channel fails on it.
bool Platform::IsOpen(int channel) const {
  return channel >= 1 && channel <= kChannels &&
         channels_[channel - 1].mode != FileChannel::Mode::kClosed;
}

// Channel numbers count from 1 and the array from 0, so channel 1 is channels_[0] and channel 127
// the last element.
FileChannel& Platform::Channel(int channel, std::string_view location) {
  if (channel < 1 || channel > kChannels) Fail(kBadFileNumber, location);
  return channels_[channel - 1];
}

void Platform::OpenFile(char mode, int channel, const Text& name) {
  FileChannel& c = Channel(channel, "OpenFile");
  if (c.mode != FileChannel::Mode::kClosed) Fail(kFileAlreadyOpen, "OpenFile");
  if (mode != 'I' && mode != 'O') Fail(kBadFileMode, "OpenFile");
  const std::optional<int> port = PrinterPortNumber(name);
  PresentBeforeWait();
  try {
    // The port name is tested before the mode, so a printer name never reaches the drive service.
    if (port) {
      c.sink = host_.printers.OpenPrinter(*port);
      c.isPrinter = true;
      c.printerPort = *port;
      // The mode is set last in each branch: when the host throws, the channel still counts as
      // closed and can be opened again.
      c.mode = FileChannel::Mode::kOutput;
    } else if (mode == 'I') {
      c.source = host_.drives.OpenFile(name);
      c.input.clear();
      c.position = 0;
      c.ended = false;
      c.mode = FileChannel::Mode::kInput;
    } else {
      c.sink = host_.drives.CreateFile(name);
      c.isPrinter = false;
      c.mode = FileChannel::Mode::kOutput;
    }
  } catch (const HostFailure& failure) {
    Fail(failure.number, "OpenFile", WithNote(port ? host_.printers.Describe(*port) : "", failure));
  }
  c.block.clear();
}

Text Platform::ReadField(int channel, LineEnds ends) {
  FileChannel& c = Channel(channel, "ReadField");
  if (c.mode == FileChannel::Mode::kClosed) Fail(kBadFileNumber, "ReadField");
  if (c.mode == FileChannel::Mode::kOutput) Fail(kInputPastEnd, "ReadField");
  try {
    // ReadTextField reports no end of file itself, so the end has to be checked before it is
    // called.
    if (!PeekInput(c)) Fail(kInputPastEnd, "ReadField");
    return ReadTextField(c, ends);
  } catch (const HostFailure& failure) {
    Fail(failure.number, "ReadField");
  }
}

void Platform::SendBlock(FileChannel& c, std::string_view location) {
  PresentBeforeWait();
  try {
    c.sink->Write(c.block);
  } catch (const HostFailure& failure) {
    // Emptied on failure as well, so that a later write or close does not send the same bytes
    // again.
    c.block.clear();
    Fail(failure.number, location, WithNote(PrinterDetail(c), failure));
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
    // The test for equality is enough because SendBlock empties the block on success and on
    // failure. A text of 130 bytes written to an empty block sends 128 and leaves 2 waiting.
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
    last.push_back(FileChannel::kEndMark);
    // A file is written in whole blocks; a printer receives only the bytes and the end mark.
    if (!c.isPrinter) {
      // Rounds up to a whole block, filling with end marks: 5 bytes and the mark grow to 128,
      // while 127 bytes and the mark already fit exactly.
      last.resize((last.size() + FileChannel::kBlockSize - 1) / FileChannel::kBlockSize *
                      FileChannel::kBlockSize,
                  FileChannel::kEndMark);
    }
    PresentBeforeWait();
    sink->Write(last);
    sink->Close();
  }
  // Reached directly for input and closed channels; the fresh value releases the source and its
  // buffer.
  c = FileChannel{};
}

void Platform::CloseFile(int channel) {
  FileChannel& c = Channel(channel, "CloseFile");
  const std::string detail = PrinterDetail(c);
  try {
    CloseChannel(c);
  } catch (const HostFailure& failure) {
    Fail(failure.number, "CloseFile", WithNote(detail, failure));
  }
}

std::string Platform::PrinterDetail(const FileChannel& c) {
  return c.isPrinter ? host_.printers.Describe(c.printerPort) : "";
}

void Platform::CloseAllFiles() {
  // Channels that are not open need no test, since closing one merely resets it.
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
  for (const DirectoryEntry& entry : entries) {
    Text item = entry.name;
    item.resize(8, ' ');
    Text extension = entry.extension;
    extension.resize(3, ' ');
    item += extension[0] != ' ' ? '.' : ' ';
    item += extension;
    static_assert(8 + 1 + 3 == ListingLayout::kItemWidth);
    // A damaged directory's name may hold any byte: a form feed in it must not clear the
    // listing that the names are read back from.
    for (char c : item) grid_.WriteGlyph(Code(c));
    // The next item would begin after the blank.
    if (grid_.cursor.column + 1 > ListingLayout::kLastItemColumn) {
      grid_.LineEnd();
    } else {
      grid_.WriteGlyph(' ');
    }
  }
  if (grid_.cursor.column != 1) grid_.LineEnd();
  Present();
}

namespace {

constexpr std::size_t kImageHeaderSize = 7;
constexpr std::uint8_t kImageMark = 253;

// Reads into the whole of into unless the file ends first; returns how many bytes it took.
std::size_t ReadUpTo(ByteSource& source, std::span<std::uint8_t> into) {
  std::size_t filled = 0;
  // A source may return less than it was asked for, so only a count of 0 means the end.
  while (filled < into.size()) {
    const std::size_t count = source.Read(into.subspan(filled));
    if (count == 0) break;
    filled += count;
  }
  return filled;
}

}  // namespace

void Platform::LoadScreenImage(const Text& name, int /*displaySegment*/) {
  // The terminal has one cell store, whichever display memory the colour scheme names.
  // Only the header and what the screen holds are kept, whatever the file's size.
  constexpr std::size_t kScreenBytes = 2 * ScreenGrid::kRows * ScreenGrid::kColumns;
  std::array<std::uint8_t, kImageHeaderSize> header{};
  std::array<std::uint8_t, kScreenBytes> cells{};
  std::size_t length = 0;
  PresentBeforeWait();
  try {
    const std::unique_ptr<ByteSource> image = host_.drives.OpenFile(name);
    const std::size_t headerRead = ReadUpTo(*image, header);
    if (headerRead == 0) Fail(kInputPastEnd, "LoadScreenImage");
    // Tested before the header's length, so a short file with a wrong first byte fails as a bad
    // file mode, not as input past end.
    if (header[0] != kImageMark) Fail(kBadFileMode, "LoadScreenImage");
    if (headerRead < kImageHeaderSize) Fail(kInputPastEnd, "LoadScreenImage");
    // The low byte comes first: 160 and 15 give 160 + 15 * 256 = 4000, the size of a full 80 x 25
    // screen.
    length = header[5] | (header[6] << 8);
    const std::size_t visible = std::min(length, kScreenBytes);
    if (ReadUpTo(*image, std::span(cells).first(visible)) < visible) {
      Fail(kInputPastEnd, "LoadScreenImage");
    }
    // The bytes beyond the screen are not kept, but the file must hold them all.
    std::array<std::uint8_t, 512> rest;
    for (std::size_t left = length - visible; left > 0;) {
      const std::size_t count =
          ReadUpTo(*image, std::span(rest).first(std::min(left, rest.size())));
      if (count == 0) Fail(kInputPastEnd, "LoadScreenImage");
      left -= count;
    }
    // The grid is touched only after the whole image has been read, so a short or unreadable file
    // leaves the screen as it was.
    for (std::size_t i = 0; i < visible; ++i) {
      // A row takes 160 bytes, character and attribute in turn: byte 163 is the attribute of row
      // 2, column 2.
      Cell& cell = grid_.At(static_cast<int>(i / 160) + 1, static_cast<int>(i % 160) / 2 + 1);
      (i % 2 == 0 ? cell.character : cell.attribute) = cells[i];
    }
  } catch (const HostFailure& failure) {
    Fail(failure.number, "LoadScreenImage");
  }
}

// Only the low eight bits are kept, so the result lies between 0 and 255.
int Platform::ReadPort(int address) { return host_.machine.ReadPort(address) & 0xFF; }

Text Platform::DateString() {
  const MachineService::Date date = host_.machine.Today();
  char text[16];
  // Month first, padded with zeros: 3 July 1990 becomes "07-03-1990".
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

}  // namespace kestovar
