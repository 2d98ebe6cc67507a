#pragma once

#include <cstdint>
#include <string>

namespace kestovar {

// How one attribute byte is shown on a terminal: ANSI colour numbers, and bold where the
// terminal has only eight colours and brightness has to stand in for colours 8 to 15.
struct CellStyle {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const CellStyle&) const = default;
};

// colours: how many colours the terminal has (8, 16, 256, ...).
CellStyle StyleFor(std::uint8_t attribute, int colours);

// What a cell looks like on the terminal.
struct Appearance {
  char32_t glyph = U' ';
  CellStyle style;
  bool operator==(const Appearance&) const = default;
};

// Drawn in its own background colour, any character looks like a blank.
bool LooksBlank(const CellStyle& style);

// The ANSI colour of a PC colour number 0 to 15: red and blue trade places.
int AnsiColour(int pcColour);

// The SGR sequence that sets the style from scratch; without colour, a background other than
// black shows as reverse video.
std::string SgrSequence(const CellStyle& style, bool inColour = true);

}  // namespace kestovar
