/*
 * Keeps the text screen in memory as a grid of cells and a cursor. Codes enter through WriteCode,
 * which acts on control codes and hands the rest to WriteGlyph; that stores a cell in the current
 * colours and steps on through Advance. A step past column 80 goes to LineEnd, the one place that
 * scrolls.
 */
#include "platform/screen_grid.h"

#include <algorithm>

namespace kestovar {

// Foregrounds from 16 up set bit 7: foreground 20 on background 1 gives 16 + 4 + 128 = 148.
int ScreenGrid::Attribute() const {
  int attribute = (background & 7) * 16 + (foreground & 15);
  if (foreground >= 16) attribute += 128;
  return attribute;
}

void ScreenGrid::Clear() {
  const auto attribute = static_cast<std::uint8_t>(Attribute());
  for (int row = 1; row <= kRows; ++row) {
    // Row 25 is cleared to code 0, which shows as a blank but reads back as 0.
    const std::uint8_t character = row == kRows ? 0 : 32;
    for (int column = 1; column <= kColumns; ++column) At(row, column) = {character, attribute};
  }
  cursor.row = 1;
  cursor.column = 1;
}

// Row 25 stays as it is; row 24 is blanked in the current colours.
void ScreenGrid::ScrollUpperRows() {
  std::copy(cells_.begin() + kColumns, cells_.begin() + 24 * kColumns, cells_.begin());
  const Cell blank{32, static_cast<std::uint8_t>(Attribute())};
  std::fill(cells_.begin() + 23 * kColumns, cells_.begin() + 24 * kColumns, blank);
}

void ScreenGrid::LineEnd() {
  // A line end on row 25 also scrolls, and takes the cursor up to row 24.
  if (cursor.row >= 24) {
    ScrollUpperRows();
    cursor.row = 24;
  } else {
    ++cursor.row;
  }
  cursor.column = 1;
}

void ScreenGrid::Advance() {
  if (cursor.column == kColumns) {
    LineEnd();
  } else {
    ++cursor.column;
  }
}

void ScreenGrid::WriteCode(int code, const std::function<void()>& beep) {
  switch (code) {
    case 7:
      if (beep) beep();
      return;
    case 10:
    case 13:
      LineEnd();
      return;
    case 12:
      Clear();
      return;
    case 28:
      Advance();
      return;
    case 29:
      if (cursor.column > 1) {
        --cursor.column;
      } else if (cursor.row > 1) {
        --cursor.row;
        cursor.column = kColumns;
      }
      return;
    case 9:
      // Writes at least one blank: column 9 moves to 17, and column 80 wraps to column 1 and
      // stops.
      do {
        WriteCode(32, beep);
      } while ((cursor.column - 1) % 8 != 0);
      return;
    default:
      WriteGlyph(code);
  }
}

void ScreenGrid::WriteGlyph(int code) {
  At(cursor.row, cursor.column) = {static_cast<std::uint8_t>(code),
                                   static_cast<std::uint8_t>(Attribute())};
  Advance();
}

}  // namespace kestovar
