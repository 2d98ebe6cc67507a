/*
 * Checks the text that repaints the program's last screen in the terminal it leaves. Each test
 * fills a ScreenGrid, has FinalScreenText turn it into escape sequences and compares parts of the
 * result: the clearing at the start, the rows with their styles, and the closing cursor move,
 * which depends on LastUsedRow.
 */
#include "host/terminal/final_screen.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kestovar {
namespace {

// Stands in for a real encoder: a glyph beyond ASCII becomes its code point in hex, so the
// expected strings stay readable.
std::string Marked(char32_t glyph) {
  if (glyph < 128) return std::string(1, static_cast<char>(glyph));
  char text[16];
  std::snprintf(text, sizeof text, "<%04X>", static_cast<unsigned>(glyph));
  return text;
}

TEST(FinalScreen, PaintsEveryRowInItsColoursAndLeavesTheCursorBelowIt) {
  ScreenGrid grid;
  grid.foreground = 14;
  grid.background = 1;
  for (char c : std::string("Hello")) grid.WriteCode(c, [] {});
  grid.LineEnd();
  // Code 201 is the double-line corner U+2554, expected below as <2554>.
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
  // The move to row 25 is 7 bytes long, and the row's 80 cells follow it directly: the style has
  // not changed since row 24, so none is sent again.
  EXPECT_EQ(text.substr(row25 + 7, 80), std::string(79, ' ') + "Z");
  // The shell that follows needs its cursor, whatever the program's last state was, on a line
  // of its own: a line end from the bottom row scrolls the screen up by one.
  EXPECT_TRUE(text.ends_with("\x1b[0m\x1b[25;1H\r\n\x1b[J\x1b[?25h"));
}

// Where the shell's prompt goes: under the last row that shows anything to the eye.
TEST(FinalScreen, TheLastUsedRowIsTheLastOneThatShowsAnything) {
  // A row of 0 leaves the grid untouched; a lastUsed of 0 means that nothing can be seen.
  const struct {
    const char* what;
    int row;
    int code;
    int attribute;
    int lastUsed;
  } cases[] = {
      {"a blank screen", 0, 0, 0, 0},
      {"the credits' frame", 21, 188, 0x0A, 21},
      {"a character hidden in its background", 23, 'A', 0x00, 0},
      {"blanks on a coloured background", 23, ' ', 0x17, 0},
      {"a hidden character on blue", 23, 'A', 0x11, 0},
      {"blinking blanks", 24, ' ', 0x87, 0},
      {"a no-break blank", 24, 255, 0x07, 0},
      {"a name on the bottom row", 25, 'N', 0x07, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenGrid grid;
    if (c.row > 0)
      grid.At(c.row, 40) =
          Cell{static_cast<std::uint8_t>(c.code), static_cast<std::uint8_t>(c.attribute)};
    EXPECT_EQ(LastUsedRow(grid, 16), c.lastUsed);
    const std::string text = FinalScreenText(grid, 16, Marked);
    // With nothing to see the cursor goes to the top left without a line end. Otherwise the line
    // end takes it below the last used row: from 21 to 22.
    const std::string below =
        c.lastUsed == 0 ? "\x1b[1;1H" : "\x1b[" + std::to_string(c.lastUsed) + ";1H\r\n";
    EXPECT_TRUE(text.ends_with(below + "\x1b[J\x1b[?25h"));
  }
}

TEST(FinalScreen, WithoutColourABackgroundShowsAsReverseVideo) {
  ScreenGrid grid;
  grid.At(1, 1) = Cell{'A', 0x70};
  grid.At(1, 2) = Cell{'B', 0x0F};
  const std::string text = FinalScreenText(grid, 0, Marked);
  // 0x70 has background 7 and gives reverse video (7); 0x0F has the bright foreground 15 and gives
  // bold (1). The untouched cell after them goes back to plain.
  EXPECT_NE(text.find("\x1b[0;7mA\x1b[0;1mB\x1b[0m "), std::string::npos);
  EXPECT_EQ(text.find("\x1b[0;3"), std::string::npos) << "a colour was set";
}

}  // namespace
}  // namespace kestovar
