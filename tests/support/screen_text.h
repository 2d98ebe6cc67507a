#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/screen_grid.h"

namespace kestovar::testing {

// A screen row as UTF-8 glyphs, trailing blanks removed, for references kept as readable text.
std::string GlyphRow(const ScreenGrid& grid, int row);

// Compares the whole screen with a reference of 25 text rows and 25 attribute rows (one
// legend letter per cell); returns "" when they agree, else the first rows that differ.
std::string CompareScreen(const ScreenGrid& grid, const char* const text[25],
                          const char* const attributes[25], const std::map<int, char>& legend);

// A terminal screen as tmux captured it, cell by cell: rows 1 to 25 and columns 1 to 80, as the
// program counts them. Cells that the capture left out (trailing blanks) read as blanks.
class ScreenText {
 public:
  explicit ScreenText(std::string capture);

  // The glyph of one cell.
  char32_t Cell(int row, int column) const;
  // count cells from (row, column) on, as UTF-8.
  std::string Cells(int row, int column, int count) const;
  // A whole row, as UTF-8 without its trailing blanks.
  std::string Row(int row) const;
  bool Contains(const std::string& text) const;
  // The capture as tmux gave it, for failure messages.
  const std::string& Text() const { return capture_; }

  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

 private:
  std::string capture_;
  std::vector<std::u32string> rows_;
};

}  // namespace kestovar::testing
