#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace kestovar {

struct Cell {
  std::uint8_t character = 32;
  std::uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

struct Cursor {
  int row = 1;
  int column = 1;
  bool visible = true;
  int start = 6;  // scan lines of the standard underline shape
  int end = 7;
  bool operator==(const Cursor&) const = default;
};

// The 25 x 80 cells of character code and attribute byte: the program's only truth about the
// screen. It knows the writing rules of the text display; argument checks live in Platform.
class ScreenGrid {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  Cell& At(int row, int column) { return cells_[Index(row, column)]; }

  int Attribute() const;
  void Clear();
  // One character code through the writing rules; code 7 calls beep.
  void WriteCode(int code, const std::function<void()>& beep);
  // The character's glyph at the cursor, a control code's too: text that is data, not output.
  void WriteGlyph(int code);
  void LineEnd();

  Cursor cursor;
  int foreground = 7;
  int background = 0;

 private:
  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void Advance();
  void ScrollUpperRows();

  std::array<Cell, kRows * kColumns> cells_{};
};

}  // namespace kestovar
