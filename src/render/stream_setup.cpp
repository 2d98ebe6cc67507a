/*
 * Runs a captured stream through the ESC/P interpreter once and infers the settings it was printed
 * with: types from the line spacings used, the tab from the first glyph placed.
 */
#include "render/stream_setup.h"

#include <algorithm>
#include <array>
#include <optional>

#include "escp/interpreter.h"

namespace kestovar::render {
namespace {

// The program's line spacings for each type: the heading's, the title's and the names'.
struct TypeSpacings {
  int type;
  std::array<int, 3> values;
};
constexpr TypeSpacings kSpacings[] = {{1, {12, 24, 18}}, {2, {8, 16, 12}}, {4, {10, 20, 15}}};

class FirstGlyph : public escp::GlyphSink {
 public:
  void Place(const escp::Glyph& glyph) override {
    if (!first) first = glyph;
  }
  std::optional<escp::Glyph> first;
};

}  // namespace

StreamSetup ReadStreamSetup(std::span<const std::uint8_t> bytes) {
  FirstGlyph sink;
  escp::Interpreter interpreter(sink);
  interpreter.Feed(bytes);
  interpreter.EndOfStream();
  StreamSetup setup;
  const std::bitset<256>& used = interpreter.LineSpacingsUsed();
  setup.spacingsSet = used.any();
  for (const TypeSpacings& spacings : kSpacings) {
    std::bitset<256> own;
    for (const int value : spacings.values) own.set(static_cast<std::size_t>(value));
    // A type fits when no spacing lies outside its row: 12 and 24 fit type 1 alone, 12 by itself
    // fits types 1 and 2. Without the first test an empty set would fit every type.
    if (setup.spacingsSet && (used & ~own).none()) setup.types.push_back(spacings.type);
  }
  // Column 60 at width 12 is 5 blanks, so tab 4. A first glyph off the character grid leaves the
  // tab at 0.
  if (sink.first && sink.first->width > 0 && sink.first->column % sink.first->width == 0) {
    setup.tab =
        static_cast<int>(std::max<std::int64_t>(0, sink.first->column / sink.first->width - 1));
  }
  return setup;
}

}  // namespace kestovar::render
