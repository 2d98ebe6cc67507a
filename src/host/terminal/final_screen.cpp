#include "host/terminal/final_screen.h"

#include <optional>

#include "host/codepage/cp437.h"
#include "host/terminal/cell_style.h"

namespace kestovar {
namespace {

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// A row of blanks in a background colour is the screen's ground, not something it shows.
bool ShowsAGlyph(const Cell& cell, int colours) {
  const char32_t glyph = Cp437Glyph(cell.character);
  return glyph != U' ' && glyph != U'\u00a0' && !LooksBlank(StyleFor(cell.attribute, colours));
}

}  // namespace

int LastUsedRow(const ScreenGrid& grid, int colours) {
  for (int row = ScreenGrid::kRows; row >= 1; --row) {
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      if (ShowsAGlyph(grid.At(row, column), colours)) return row;
    }
  }
  return 0;
}

std::string FinalScreenText(const ScreenGrid& grid, int colours, GlyphEncoding glyphs) {
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  std::optional<CellStyle> current;
  for (int row = 1; row <= ScreenGrid::kRows; ++row) {
    out += MoveTo(row, 1);
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      const Cell& cell = grid.At(row, column);
      const CellStyle style = StyleFor(cell.attribute, colours);
      if (style != current) {
        out += SgrSequence(style, colours > 0);
        current = style;
      }
      glyphs.Put(Cp437Glyph(cell.character), out);
    }
  }
  out += glyphs.Leave() + "\x1b[0m";
  // A line end from the last used row, not a move below it: on a terminal of 25 rows the
  // screen scrolls to make room. The screen's ground below is cleared for the shell.
  const int last = LastUsedRow(grid, colours);
  out += last == 0 ? MoveTo(1, 1) : MoveTo(last, 1) + "\r\n";
  return out + "\x1b[J\x1b[?25h";
}

}  // namespace kestovar
