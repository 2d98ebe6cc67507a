#pragma once

#include "platform/platform.h"

namespace kestovar {

// Blanks row 25 in the current colours; 79 blanks, so that the screen does not scroll.
inline void ClearBottomRow(Platform& platform) {
  platform.SetCursor({.row = 25, .column = 1});
  platform.PrintBlanks(79);
}

}  // namespace kestovar
