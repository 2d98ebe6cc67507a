#pragma once

#include <array>
#include <vector>

#include "host/terminal/cell_style.h"
#include "platform/screen_grid.h"

namespace kestovar {

struct CellUpdate {
  int row;
  int column;
  Appearance shown;
};

// What the terminal shows, so that a frame sends only the cells that look different.
//
// A blank, or a cell whose character is in its background colour, is a blank to the eye and
// may be shown in any foreground. It is shown in one that spares the terminal a colour
// change: it keeps what it showed when that was already a blank on the same background, or
// else takes the style of a cell sent next to it in the same frame. So a waiting-marker step
// sends two cells in one colour.
class ScreenShadow {
 public:
  // The cells to send for the terminal to show grid; they count as sent from now on.
  std::vector<CellUpdate> Update(const ScreenGrid& grid, int colours);
  // Whether the grid holds the cells last sent.
  bool Holds(const ScreenGrid& grid) const;
  // The terminal's screen is lost (cleared or resized): the next update sends every cell.
  void Invalidate() { valid_ = false; }

 private:
  static constexpr int kCells = ScreenGrid::kRows * ScreenGrid::kColumns;

  std::array<Cell, kCells> cells_{};
  std::array<Appearance, kCells> shown_{};
  bool valid_ = false;
};

}  // namespace kestovar
