// Any byte stream on any printer type: the interpreter neither crashes nor hangs, the paper
// never moves back, and a stream fed in two pieces prints what it prints in one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "escp/interpreter.h"

namespace {

class Collector : public kestovar::escp::GlyphSink {
 public:
  void Place(const kestovar::escp::Glyph& glyph) override { glyphs.push_back(glyph); }
  std::vector<kestovar::escp::Glyph> glyphs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestovar::escp;
  if (size < 2) return 0;
  const int printerType = 1 + data[0] % 4;
  const std::span<const std::uint8_t> stream(data + 2, size - 2);
  const Printout whole = Interpret(stream, printerType);
  for (std::size_t i = 1; i < whole.glyphs.size(); ++i) {
    if (whole.glyphs[i].line < whole.glyphs[i - 1].line) __builtin_trap();
  }

  Collector pieces;
  Interpreter interpreter(pieces, printerType);
  const std::size_t split = stream.empty() ? 0 : data[1] % (stream.size() + 1);
  interpreter.Feed(stream.first(split));
  interpreter.Feed(stream.subspan(split));
  interpreter.EndOfStream();
  if (pieces.glyphs != whole.glyphs) __builtin_trap();
  return 0;
}
