/*
 * Turns a PC text attribute byte into a terminal style, renumbering its colours on the way, and
 * that style into the escape sequence that selects it.
 */
#include "host/terminal/cell_style.h"

namespace kestovar {

int AnsiColour(int pcColour) {
  const int red = (pcColour >> 2) & 1;
  const int blue = pcColour & 1;
  // Green and brightness keep their bits while blue and red swap: 9 becomes 12, and 4 becomes 1.
  return (pcColour & 0b1010) | (blue << 2) | red;
}

CellStyle StyleFor(std::uint8_t attribute, int colours) {
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  CellStyle style;
  style.blink = (attribute & 128) != 0;
  style.background = AnsiColour(background);
  if (colours >= 16) {
    style.foreground = AnsiColour(foreground);
  } else {
    // Colour 12 becomes foreground 1 with bold.
    style.foreground = AnsiColour(foreground & 7);
    style.bold = foreground >= 8;
  }
  return style;
}

bool LooksBlank(const CellStyle& style) {
  // Bold can lift the character out of its background: attribute 8 with eight colours gives 0 on
  // 0, yet bright.
  return style.foreground == style.background && !style.bold;
}

std::string SgrSequence(const CellStyle& style, bool inColour) {
  std::string sgr = "\x1b[0";
  if (style.bold) sgr += ";1";
  if (style.blink) sgr += ";5";
  if (!inColour) return sgr + (style.background != 0 ? ";7m" : "m");
  const int fg = style.foreground;
  sgr += fg >= 8 ? ";" + std::to_string(90 + fg - 8) : ";" + std::to_string(30 + fg);
  sgr += ";" + std::to_string(40 + (style.background & 7));
  return sgr + "m";
}

}  // namespace kestovar
