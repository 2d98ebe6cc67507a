#pragma once

#include <functional>
#include <string>

#include "platform/screen_grid.h"

namespace kestovar {

// The bytes that paint the grid on the terminal's normal screen with plain ANSI sequences,
// once curses has let go of the terminal: the program's last screen stays visible after it
// ends, with the cursor where the program left it. encode turns a glyph into the terminal's
// character encoding.
std::string FinalScreenText(const ScreenGrid& grid, int colours,
                            const std::function<std::string(char32_t)>& encode);

}  // namespace kestovar
