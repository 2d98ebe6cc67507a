#include "host/terminal/final_screen.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kestovar {
namespace {

std::string Marked(char32_t glyph) {
  if (glyph < 128) return std::string(1, static_cast<char>(glyph));
  char text[16];
  std::snprintf(text, sizeof text, "<%04X>", static_cast<unsigned>(glyph));
  return text;
}

TEST(FinalScreen, PaintsEveryRowInItsColoursAndLeavesTheCursorWhereTheGridHasIt) {
  ScreenGrid grid;
  grid.foreground = 14;
  grid.background = 1;
  for (char c : std::string("Hello")) grid.WriteCode(c, [] {});
  grid.LineEnd();
  grid.WriteCode(201, [] {});
  grid.At(25, 80).character = 'Z';
  grid.cursor.row = 3;
  grid.cursor.column = 5;
  grid.cursor.visible = false;

  const std::string text = FinalScreenText(grid, 16, Marked);
  EXPECT_TRUE(text.starts_with("\x1b[0m\x1b[H\x1b[2J"));
  EXPECT_NE(text.find("\x1b[1;1H\x1b[0;93;44mHello\x1b[0;37;40m   "), std::string::npos);
  EXPECT_NE(text.find("\x1b[2;1H\x1b[0;93;44m<2554>"), std::string::npos);
  const std::size_t row24 = text.find("\x1b[24;1H");
  const std::size_t row25 = text.find("\x1b[25;1H");
  ASSERT_NE(row24, std::string::npos);
  ASSERT_NE(row25, std::string::npos);
  EXPECT_LT(row24, row25);
  EXPECT_EQ(text.substr(row25 + 7, 80), std::string(79, ' ') + "Z");
  // The shell that follows needs its cursor, whatever the program's last state was.
  EXPECT_TRUE(text.ends_with("\x1b[0m\x1b[3;5H\x1b[?25h"));
}

}  // namespace
}  // namespace kestovar
