#pragma once

#include "platform/screen_grid.h"

namespace kestovar {

// How ListDirectory lays the directory out on the screen. The directory capture reads the
// names back by the same numbers, so they are stated here once.
struct ListingLayout {
  // The 8-character name field, a full stop or a blank, the 3-character extension field.
  static constexpr int kItemWidth = 12;
  // An item and the blank after it.
  static constexpr int kColumnStep = 13;
  // The last column an item may start in: it and its blank must fit on the row, so the row
  // changes after the sixth item (columns 1, 14, 27, 40, 53 and 66).
  static constexpr int kLastItemColumn = ScreenGrid::kColumns - kColumnStep + 1;
  // The listing begins at the top left of a cleared screen.
  static constexpr int kStartRow = 1;
  static constexpr int kStartColumn = 1;
};

}  // namespace kestovar
