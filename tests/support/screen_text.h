#pragma once

#include <map>
#include <string>

#include "platform/screen_grid.h"

namespace kestovar::testing {

// A screen row as UTF-8 glyphs, trailing blanks removed, for references kept as readable text.
std::string GlyphRow(const ScreenGrid& grid, int row);

// Compares the whole screen with a reference of 25 text rows and 25 attribute rows (one
// legend letter per cell); returns "" when they agree, else the first rows that differ.
std::string CompareScreen(const ScreenGrid& grid, const char* const text[25],
                          const char* const attributes[25], const std::map<int, char>& legend);

}  // namespace kestovar::testing
