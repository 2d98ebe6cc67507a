/*
 * Checks the small screen helpers: cell numbers, colour schemes, numbers read from text, frames
 * and prompts. The drawing tests print through a test platform and read the characters, attributes
 * and cursor back from its grid. Frames take their corners and lines from the program's box
 * characters, so SetBoxChars has to run before a frame is drawn.
 */
#include <gtest/gtest.h>

#include "support/failures.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"
#include "ui/numeric_value.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar::testing {
namespace {

TEST(ScreenPositions, NumberToRowAndColumn) {
  const struct {
    // Cells are numbered from 1 along the rows, (row - 1) * 80 + column: row 25, column 24 is 24 *
    // 80 + 24 = 1944.
    int pos, row, column;
  } cases[] = {{1, 1, 1}, {80, 1, 80}, {81, 2, 1}, {1944, 25, 24}, {2000, 25, 80}, {1309, 17, 29}};
  for (const auto& c : cases) {
    EXPECT_EQ(PosToRowColumn(c.pos).row, c.row) << c.pos;
    EXPECT_EQ(PosToRowColumn(c.pos).column, c.column) << c.pos;
    EXPECT_EQ(ScreenPos(c.row, c.column), c.pos);
  }
}

TEST(ScreenPositions, MovingKeepsTheCursorShapeAndRefusesPlacesOffTheScreen) {
  TestProgram t;
  t.platform.SetCursor({.visible = 0, .start = 1, .end = 6});
  MoveToScreenPos(t.platform, 1944);
  EXPECT_EQ(t.grid().cursor.row, 25);
  EXPECT_EQ(t.grid().cursor.column, 24);
  EXPECT_FALSE(t.grid().cursor.visible);
  EXPECT_EQ(t.grid().cursor.start, 1);
  // The screen has 25 * 80 = 2000 cells, so 2001 is the first number outside.
  const int failure = TrappedFailureOf(t.platform, [&] { MoveToScreenPos(t.platform, 2001); });
  EXPECT_EQ(failure, kIllegalFunctionCall);
}

TEST(ColourScheme, OnlyACapitalCSelectsTheColourMonitor) {
  const struct {
    const char* monitor;
    // The monitor text must be exactly "C": a small letter, a blank behind it or an empty text all
    // give the monochrome values.
    int cyan, blue, red, yellow, memory;
  } cases[] = {{"C", 3, 1, 4, 14, 0xB800},
               {"c", 7, 0, 0, 7, 0xB000},
               {"", 7, 0, 0, 7, 0xB000},
               {"M", 7, 0, 0, 7, 0xB000},
               {"C ", 7, 0, 0, 7, 0xB000}};
  for (const auto& c : cases) {
    ColorScheme colours;
    ChooseColorScheme(c.monitor, colours);
    EXPECT_EQ(colours.cyan, c.cyan) << '"' << c.monitor << '"';
    EXPECT_EQ(colours.blue, c.blue);
    EXPECT_EQ(colours.red, c.red);
    EXPECT_EQ(colours.yellow, c.yellow);
    EXPECT_EQ(colours.displayMemory, c.memory);
    EXPECT_EQ(colours.brightWhite, 15);
    EXPECT_EQ(colours.brightWhiteBlinking, 31);
    EXPECT_EQ(colours.white, 7);
  }
}

// A user who asked for no colour gets the monochrome scheme whatever the monitor type says.
TEST(ColourScheme, ADisplayWithoutColourTakesTheMonochromeScheme) {
  testing::TestProgram machine;
  ColorScheme colours;
  ChooseColorScheme(machine.platform, "C", colours);
  EXPECT_EQ(colours.cyan, 3);
  machine.console.monochrome = true;
  // The same monitor type and the same scheme object are used again, so the second call must
  // overwrite the colours set by the first.
  ChooseColorScheme(machine.platform, "C", colours);
  EXPECT_EQ(colours.cyan, 7);
  EXPECT_EQ(colours.blue, 0);
  EXPECT_EQ(colours.lightGreen, 7);
  EXPECT_EQ(colours.displayMemory, 0xB000);
}

TEST(NumericValueOfText, LeadingNumberBlanksIgnoredRoundedHalfAwayFromZero) {
  const struct {
    // Blanks are dropped even between digits, so "  4 0" is 40. Reading stops at the first
    // character that cannot belong to the number: "7x" is 7 and "LPT1" is 0. Halves go away from
    // zero, -2.5 to -3, and values beyond 16 bits stop at 32767 or -32768.
    const char* text;
    int value;
  } cases[] = {{"12", 12},       {"05", 5},          {"0 ", 0},        {"", 0},
               {"+5", 5},        {"-5", -5},         {"144", 144},     {"  4 0", 40},
               {"2.5", 3},       {"-2.5", -3},       {"2.49", 2},      {"A", 0},
               {"7x", 7},        {"LPT1", 0},        {"99999", 32767}, {"-99999", -32768},
               {"32767", 32767}, {"-32768", -32768}, {".5", 1},        {"- 3", -3}};
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(Frames, DoubleFrameOutlineOnly) {
  TestProgram t;
  SetBoxChars(t.program.box);
  t.platform.SetCursor({.row = 3, .column = 40});
  t.platform.PrintText("inside");
  // Cell 110 is row 2, column 30. The width of 20 counts the inside, so the corners stand in
  // columns 30 and 51; the height of 2 is the distance from top to bottom row, so the bottom is
  // row 4.
  DrawDoubleFrame(t.program, 110, 20, 2);
  const ScreenGrid& g = t.grid();
  EXPECT_EQ(RowText(g, 2, 30, 22), "\xC9" + std::string(20, '\xCD') + "\xBB");
  EXPECT_EQ(RowText(g, 3, 30, 1), "\xBA");
  EXPECT_EQ(RowText(g, 3, 51, 1), "\xBA");
  EXPECT_EQ(RowText(g, 3, 40, 6), "inside");
  EXPECT_EQ(RowText(g, 3, 31, 9), std::string(9, ' '));
  EXPECT_EQ(RowText(g, 4, 30, 22), "\xC8" + std::string(20, '\xCD') + "\xBC");
  // The cursor is left right behind the last corner drawn, in column 51 + 1.
  EXPECT_EQ(g.cursor.row, 4);
  EXPECT_EQ(g.cursor.column, 52);
}

TEST(Frames, HeightOneAndWidthZero) {
  TestProgram t;
  SetBoxChars(t.program.box);
  // With no inside width the corners touch, and with height 1 the bottom row follows the top
  // directly, without side pieces.
  DrawSingleFrame(t.program, ScreenPos(5, 10), 0, 1);
  EXPECT_EQ(RowText(t.grid(), 5, 10, 2), "\xDA\xBF");
  EXPECT_EQ(RowText(t.grid(), 6, 10, 2), "\xC0\xD9");
}

TEST(Frames, AFrameOffTheScreenFailsAtItsFirstPlaceOutside) {
  TestProgram t;
  SetBoxChars(t.program.box);
  // From row 23 a height of 4 would put the bottom on row 27. The sides of rows 24 and 25 are
  // still drawn, and row 26 is the first place that fails.
  const int failure =
      TrappedFailureOf(t.platform, [&] { DrawSingleFrame(t.program, ScreenPos(23, 10), 5, 4); });
  EXPECT_EQ(failure, kIllegalFunctionCall);
  EXPECT_EQ(RowText(t.grid(), 23, 10, 7), "\xDA\xC4\xC4\xC4\xC4\xC4\xBF");  // drawn so far
  EXPECT_EQ(RowText(t.grid(), 25, 10, 1), "\xB3");
}

TEST(Prompts, PiecesSwitchTheForegroundAndKeepTheBackground) {
  TestProgram t;
  // Background 1 stays in the high half of each attribute, so foregrounds 14 and 15 give 0x1E and
  // 0x1F.
  t.platform.SetColours(7, 1);
  t.platform.SetCursor({.row = 18, .column = 28});
  PrintPrompt(t.platform,
              {{"'", 14}, {"R", 15}, {"`eturn    '", 14}, {"P", 15}, {"`rint another", 14}});
  EXPECT_EQ(RowText(t.grid(), 18, 28, 27), "'R`eturn    'P`rint another");
  // The attribute string counts from 0, so index 27 is column 28, where the prompt starts. The two
  // W cells are the letters R and P.
  EXPECT_EQ(AttributeRow(t.grid(), 18, {{0x1E, 'y'}, {0x1F, 'W'}}).substr(27, 27),
            "yWyyyyyyyyyyyWyyyyyyyyyyyyy");
}

}  // namespace
}  // namespace kestovar::testing
