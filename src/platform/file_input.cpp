/*
 * Gives a channel's next byte without consuming it, refilling the input block once it is used up.
 */
#include <algorithm>

#include "platform/file_channels.h"

namespace kestovar {

std::optional<std::uint8_t> PeekInput(FileChannel& c) {
  if (c.position == c.input.size() && !c.ended) {
    c.input.resize(FileChannel::kInputBlockSize);
    const std::size_t count = c.source->Read(c.input);
    c.input.resize(count);
    c.position = 0;
    // The end mark ends the text: nothing after it is read.
    const auto mark = std::find(c.input.begin(), c.input.end(), FileChannel::kEndMark);
    if (mark != c.input.end()) {
      // Bytes ahead of the mark are still delivered, as ended only stops further reads: A, B, 26,
      // C gives A, B and then nullopt.
      c.input.erase(mark, c.input.end());
      c.ended = true;
    }
    if (count == 0) c.ended = true;
  }
  if (c.position == c.input.size()) return std::nullopt;
  return c.input[c.position];
}

}  // namespace kestovar
