#include "host/terminal/glyph_encoding.h"

#include <utility>

namespace kestovar {
namespace {

// The VT100 line-drawing key that stands for a glyph of code page 437, or 0.
char LineDrawingKey(char32_t glyph) {
  static const std::map<char32_t, char> keys = {
      {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'}, {U'╔', 'l'}, {U'╒', 'l'},
      {U'╓', 'l'}, {U'┐', 'k'}, {U'╗', 'k'}, {U'╕', 'k'}, {U'╖', 'k'}, {U'└', 'm'}, {U'╚', 'm'},
      {U'╘', 'm'}, {U'╙', 'm'}, {U'┘', 'j'}, {U'╝', 'j'}, {U'╛', 'j'}, {U'╜', 'j'}, {U'├', 't'},
      {U'╠', 't'}, {U'╞', 't'}, {U'╟', 't'}, {U'┤', 'u'}, {U'╣', 'u'}, {U'╡', 'u'}, {U'╢', 'u'},
      {U'┬', 'w'}, {U'╦', 'w'}, {U'╤', 'w'}, {U'╥', 'w'}, {U'┴', 'v'}, {U'╩', 'v'}, {U'╧', 'v'},
      {U'╨', 'v'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╪', 'n'}, {U'╫', 'n'}, {U'░', 'a'}, {U'▒', 'a'},
      {U'▓', 'a'}, {U'█', '0'}, {U'♦', '`'}, {U'°', 'f'}, {U'±', 'g'}, {U'·', '~'}, {U'≤', 'y'},
      {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}, {U'→', '+'}, {U'←', ','}, {U'↑', '-'}, {U'↓', '.'},
  };
  const auto key = keys.find(glyph);
  return key == keys.end() ? '\0' : key->second;
}

// The nearest plain character for an arrow neither the locale nor the line-drawing set has,
// which the help screens need to be read; '?' for any other glyph.
char PlainStandIn(char32_t glyph) {
  switch (glyph) {
    case U'↑':
    case U'▲':
      return '^';
    case U'↓':
    case U'▼':
      return 'v';
    case U'←':
    case U'◄':
      return '<';
    case U'→':
    case U'►':
      return '>';
    default:
      return '?';
  }
}

}  // namespace

GlyphEncoding::GlyphEncoding(LocaleEncoder encode, LineDrawingSet lineDrawing)
    : encode_(encode), lineDrawing_(std::move(lineDrawing)) {
  if (lineDrawing_.enter.empty()) return;
  const std::string& pairs = lineDrawing_.pairs;
  // Pairs "qDxE" map 'q' to 'D' and 'x' to 'E'; an odd character at the end is skipped.
  for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) terminalBytes_[pairs[k]] = pairs[k + 1];
}

void GlyphEncoding::Put(char32_t glyph, std::string& out) {
  std::string bytes = encode_(glyph);
  bool lineDrawing = false;
  if (bytes.empty()) {
    const auto terminal = terminalBytes_.find(LineDrawingKey(glyph));
    if (terminal != terminalBytes_.end()) {
      bytes = std::string(1, terminal->second);
      lineDrawing = true;
    } else {
      bytes = std::string(1, PlainStandIn(glyph));
    }
  }
  if (lineDrawing && !enabled_) {
    out += lineDrawing_.enable;
    enabled_ = true;
  }
  // After Forget the state is empty, which differs from both true and false, so the next glyph
  // sends its enter or exit sequence whichever set it needs.
  if (inLineDrawing_ != lineDrawing) {
    out += lineDrawing ? lineDrawing_.enter : lineDrawing_.exit;
    inLineDrawing_ = lineDrawing;
  }
  out += bytes;
}

std::string GlyphEncoding::Leave() {
  // Compared with false rather than negated: negation would test whether a state is known. An
  // unknown state must send the exit sequence too.
  if (inLineDrawing_ == false) return "";
  inLineDrawing_ = false;
  return lineDrawing_.exit;
}

}  // namespace kestovar
