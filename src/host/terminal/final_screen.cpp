#include "host/terminal/final_screen.h"

#include <optional>

#include "host/codepage/cp437.h"
#include "host/terminal/cell_style.h"

namespace kestovar {
namespace {

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::string FinalScreenText(const ScreenGrid& grid, int colours,
                            const std::function<std::string(char32_t)>& encode) {
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  std::optional<CellStyle> current;
  for (int row = 1; row <= ScreenGrid::kRows; ++row) {
    out += MoveTo(row, 1);
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      const Cell& cell = grid.At(row, column);
      const CellStyle style = StyleFor(cell.attribute, colours);
      if (style != current) {
        out += SgrSequence(style);
        current = style;
      }
      out += encode(Cp437Glyph(cell.character));
    }
  }
  out += "\x1b[0m" + MoveTo(grid.cursor.row, grid.cursor.column) + "\x1b[?25h";
  return out;
}

}  // namespace kestovar
