#pragma once

#include <string_view>

#include "ui/program.h"

namespace kestovar {

struct RowColumn {
  int row;
  int column;
};

// A screen place as one number: (row - 1) x 80 + column.
constexpr int ScreenPos(int row, int column) { return (row - 1) * 80 + column; }
RowColumn PosToRowColumn(int pos);
void MoveToScreenPos(Platform& platform, int pos);

// Moves to a row and column and writes the text without a line end: most screens are made
// of such writes.
void PrintAt(Platform& platform, int row, int column, std::string_view text);

}  // namespace kestovar
