#pragma once

#include "platform/platform.h"
#include "platform/screen_grid.h"

namespace kestovar {

// Blanks a row in the current colours: 79 blanks, so that row 25 does not scroll the screen.
inline void ClearRow(Platform& platform, int row) {
  platform.SetCursor({.row = row, .column = 1});
  platform.PrintBlanks(ScreenGrid::kColumns - 1);
}

inline void ClearBottomRow(Platform& platform) { ClearRow(platform, ScreenGrid::kRows); }

}  // namespace kestovar
