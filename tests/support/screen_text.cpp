#include "support/screen_text.h"

#include "host/cp437.h"
#include "host/utf8.h"
#include "support/scripted_host.h"

namespace kestovar::testing {
std::string GlyphRow(const ScreenGrid& grid, int row) {
  std::string out;
  for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
    AppendUtf8(out, Cp437Glyph(grid.At(row, column).character));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string CompareScreen(const ScreenGrid& grid, const char* const text[25],
                          const char* const attributes[25], const std::map<int, char>& legend) {
  std::string differences;
  for (int row = 1; row <= ScreenGrid::kRows; ++row) {
    const std::string shown = GlyphRow(grid, row);
    if (shown != text[row - 1]) {
      differences += "row " + std::to_string(row) + " text:\n  shown    \"" + shown +
                     "\"\n  expected \"" + text[row - 1] + "\"\n";
    }
    const std::string colours = AttributeRow(grid, row, legend);
    if (colours != attributes[row - 1]) {
      differences += "row " + std::to_string(row) + " colours:\n  shown    " + colours +
                     "\n  expected " + attributes[row - 1] + "\n";
    }
  }
  return differences;
}

}  // namespace kestovar::testing
