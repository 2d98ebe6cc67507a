#pragma once

#include <string>

#include "host/terminal/glyph_encoding.h"
#include "platform/screen_grid.h"

namespace kestovar {

// The bytes that paint the grid on the terminal's normal screen with plain ANSI sequences (in
// colour unless colours is 0), once curses has let go of the terminal: the program's last
// screen stays visible after it ends. The cursor is left at the start of the line below the
// screen's last row that shows a character, for what the shell writes next; the rest of the
// terminal below is cleared in its own colours.
std::string FinalScreenText(const ScreenGrid& grid, int colours, GlyphEncoding glyphs);

// The last row, 0 to 25, where a cell shows a character to the eye: not a blank, nor one drawn
// in its own background colour.
int LastUsedRow(const ScreenGrid& grid, int colours);

}  // namespace kestovar
