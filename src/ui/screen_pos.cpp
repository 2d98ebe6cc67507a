/*
 * Turns a one-number screen place back into row and column, and moves or writes there.
 */
#include "ui/screen_pos.h"

namespace kestovar {

RowColumn PosToRowColumn(int pos) {
  // Taking 1 off first keeps column 80 on its row: 80 gives row 1, 81 row 2.
  const int row = (pos - 1) / 80 + 1;
  return {row, pos - 80 * (row - 1)};
}

void MoveToScreenPos(Platform& platform, int pos) {
  const RowColumn place = PosToRowColumn(pos);
  platform.SetCursor({.row = place.row, .column = place.column});
}

void PrintAt(Platform& platform, int row, int column, std::string_view text) {
  platform.SetCursor({.row = row, .column = column});
  platform.PrintText(text);
}

}  // namespace kestovar
