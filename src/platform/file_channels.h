#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar {

// One numbered channel: closed, open for reading (a block of the file held at a time, read as
// the fields need it), or open for writing (output gathered in 128-byte blocks before it goes
// to the sink).
struct FileChannel {
  enum class Mode { kClosed, kInput, kOutput };
  static constexpr std::size_t kBlockSize = 128;
  static constexpr std::size_t kInputBlockSize = 4096;
  // Ends the text of a file: written after it, and nothing after it is read.
  static constexpr std::uint8_t kEndMark = 26;

  Mode mode = Mode::kClosed;
  std::unique_ptr<ByteSource> source;
  Bytes input;               // the block read last
  std::size_t position = 0;  // in input
  bool ended = false;        // the file's end, or its first byte 26, has been reached
  std::unique_ptr<ByteSink> sink;
  bool isPrinter = false;
  int printerPort = 0;  // 1 to 3 when isPrinter
  Bytes block;
};

// The next byte of an input channel, reading its next block when needed; nullopt at the end.
// Throws HostFailure when the file cannot be read.
std::optional<std::uint8_t> PeekInput(FileChannel& channel);
// Moves past the byte PeekInput gave.
inline void TakeInput(FileChannel& channel) { ++channel.position; }

// Which bytes end a line of sequential input: 13 (a directly following 10 taken along), or
// also a 10 on its own, as text files written on Linux end their lines.
enum class LineEnds { kCarriageReturn, kCarriageReturnOrLineFeed };

// The text field rules of sequential input; raises nothing itself: the caller checks the end.
Text ReadTextField(FileChannel& channel, LineEnds ends = LineEnds::kCarriageReturn);

// Whether a text written as a line of its own is read back as one field holding that text,
// blanks at its ends aside: it does not begin with a quote, holds no comma, line end, end
// mark or code 0, and is shorter than a field's most (which leaves the line end unread).
bool ReadsBackAsOneField(std::string_view text);

}  // namespace kestovar
