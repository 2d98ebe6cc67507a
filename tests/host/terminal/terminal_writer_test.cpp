#include "host/terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestovar {
namespace {

// xterm's strings, as terminfo gives them.
TerminalStrings XtermStrings() {
  return {
      .clearScreen = "\x1b[H\x1b[2J",
      .cursorAddress = "\x1b[%i%p1%d;%p2%dH",
      .columnAddress = "\x1b[%i%p1%dG",
      .rowAddress = "\x1b[%i%p1%dd",
      .cursorBack = "\b",
      .cursorUp = "\x1b[A",
      .cursorDown = "\n",
      .resetAttributes = "\x1b(B\x1b[m",
      .bold = "\x1b[1m",
      .blink = "\x1b[5m",
      .reverse = "\x1b[7m",
      .setForeground = "\x1b[3%p1%dm",
      .setBackground = "\x1b[4%p1%dm",
      .hideCursor = "\x1b[?25l",
      .showCursor = "\x1b[?12l\x1b[?25h",
      .emphasiseCursor = "",
      .blockCursor = "",
      .colours = 8,
      .lastCellScrolls = false,
  };
}

std::string Plain(char32_t glyph) { return std::string(1, static_cast<char>(glyph)); }

CellUpdate At(int row, int column, char glyph, CellStyle style = {}) {
  return {row, column, {static_cast<char32_t>(glyph), style}};
}

Cursor Hidden() {
  Cursor cursor;
  cursor.visible = false;
  return cursor;
}

TEST(TerminalWriter, AStyleIsSentOnceAndKeptAcrossFrames) {
  TerminalWriter writer(XtermStrings(), Plain);
  const CellStyle yellowOnBlue{3, 4, true, false};
  EXPECT_EQ(writer.Frame({At(5, 10, 'A', yellowOnBlue)}, Hidden(), false),
            "\x1b[5;10H\x1b(B\x1b[m\x1b[1m\x1b[33m\x1b[44mA\x1b[?25l");
  // The next frame neither resets nor sets the style again, and moves the shortest way.
  EXPECT_EQ(writer.Frame({At(5, 12, 'B', yellowOnBlue)}, Hidden(), false), "\x1b[12GB");
  EXPECT_EQ(writer.Frame({At(5, 11, 'C', yellowOnBlue)}, Hidden(), false), "\b\bC");
  // Only the colour that changes is sent; losing bold takes a reset and both colours.
  EXPECT_EQ(writer.Frame({At(5, 12, 'D', {2, 4, true, false})}, Hidden(), false), "\x1b[32mD");
  EXPECT_EQ(writer.Frame({At(5, 13, 'E', {2, 4, false, false})}, Hidden(), false),
            "\x1b(B\x1b[m\x1b[32m\x1b[44mE");
}

TEST(TerminalWriter, MovesTheShortestWayAndNeverByALineFeed) {
  struct Case {
    int row, column;  // where the second cell goes, after one at row 10, column 20
    std::string move;
  };
  const std::vector<Case> cases = {
      {10, 21, ""},             // just written: the cursor stands there
      {10, 19, "\b\b"},         // two back
      {10, 5, "\x1b[5G"},       // far back on the row
      {9, 21, "\x1b[A"},        // the row above
      {9, 20, "\x1b[A\b"},      // above and back: the marker going up a side
      {11, 20, "\x1b[11d\b"},   // below: no line feed, which could return the carriage
      {20, 40, "\x1b[20;40H"},  // elsewhere
  };
  for (const Case& c : cases) {
    TerminalWriter writer(XtermStrings(), Plain);
    writer.Frame({At(10, 20, 'x')}, Hidden(), false);
    const std::string bytes = writer.Frame({At(c.row, c.column, 'y')}, Hidden(), false);
    EXPECT_EQ(bytes, c.move + "y") << c.row << "," << c.column;
  }
}

TEST(TerminalWriter, AfterTheRightEdgeOrAnotherWriterThePositionIsTakenAfresh) {
  TerminalWriter writer(XtermStrings(), Plain);
  writer.Frame({At(3, 80, 'x')}, Hidden(), false);
  EXPECT_EQ(writer.Frame({At(4, 1, 'y')}, Hidden(), false), "\x1b[4;1Hy");
  writer.Forget();
  EXPECT_EQ(writer.Frame({At(4, 2, 'z')}, Hidden(), false),
            "\x1b[4;2H\x1b(B\x1b[m\x1b[37m\x1b[40mz\x1b[?25l");
}

TEST(TerminalWriter, TheCursorIsShownWhereTheGridHasIt) {
  TerminalWriter writer(XtermStrings(), Plain);
  writer.Frame({}, Hidden(), false);
  Cursor cursor;
  cursor.row = 17;
  cursor.column = 29;
  EXPECT_EQ(writer.Frame({}, cursor, false), "\x1b[17;29H\x1b[?12l\x1b[?25h");
  // Typing one character: the cell, and the cursor one further, shown already.
  cursor.column = 30;
  EXPECT_EQ(writer.Frame({At(17, 29, 'M')}, cursor, false), "\x1b(B\x1b[m\x1b[37m\x1b[40mM");
}

TEST(TerminalWriter, TheBottomRightCellIsLeftAloneWhereWritingItScrolls) {
  TerminalStrings strings = XtermStrings();
  strings.lastCellScrolls = true;
  TerminalWriter writer(strings, Plain);
  writer.Frame({At(1, 1, 'a')}, Hidden(), false);
  EXPECT_EQ(writer.Frame({At(25, 80, 'z')}, Hidden(), false), "");
}

// In a locale without box characters the frame goes out in the terminal's line-drawing set;
// resetting the attributes leaves that set, so a frame after a reset enters it again.
TEST(TerminalWriter, FramesInTheLineDrawingSetAcrossStyleChanges) {
  const auto latin1 = [](char32_t glyph) {
    return glyph < 256 ? std::string(1, static_cast<char>(glyph)) : std::string();
  };
  TerminalWriter writer(XtermStrings(),
                        GlyphEncoding(latin1, {"\x1b(0", "", "\x1b(B", "jjkkllmmqqxx"}));
  const CellStyle bright{2, 0, true, false};
  const CellStyle plain{2, 0, false, false};
  const std::vector<CellUpdate> cells = {
      {1, 1, {U'╔', bright}}, {1, 2, {U'═', bright}}, {1, 3, {U'A', plain}},
      {1, 4, {U'═', plain}},  {1, 5, {U'é', plain}},
  };
  EXPECT_EQ(writer.Frame(cells, Hidden(), true),
            "\x1b[H\x1b[2J\x1b(B\x1b[m\x1b[1m\x1b[32m\x1b[40m\x1b(0lq"
            "\x1b(B\x1b[m\x1b[32m\x1b[40mA\x1b(0q\x1b(B\xe9\x1b[?25l");
}

}  // namespace
}  // namespace kestovar
