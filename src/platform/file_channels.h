#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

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

}  // namespace kestovar
