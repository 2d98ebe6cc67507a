/*
 * Checks how the platform places text on an 80 by 25 screen: wrapping, scrolling, control codes,
 * colours and number form. Each test sets the cursor, prints through the platform and then reads
 * the cells and the cursor back from the grid, or through ReadCell. The cursor carries over from
 * one print to the next, so the steps inside a test depend on their order.
 */
#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace kestovar::testing {
namespace {

class ScreenWriting : public ::testing::Test {
 protected:
  void Mark(int row, char c) {
    pf.SetCursor({.row = row, .column = 1});
    pf.PrintText(std::string(1, c));
  }
  // Must stay the first member: pf and grid are bound to its platform while the fixture is being
  // built.
  TestProgram t;
  Platform& pf = t.platform;
  const ScreenGrid& grid = t.platform.Grid();
};

// Filling the last cell of row 25 scrolls rows 1 to 24 and leaves row 25 alone. The marks are 'b',
// 'c', 'y' and 'z': 'c' moves from row 2 to row 1, 'y' from 24 to 23, and row 24 becomes blank and
// takes the cursor.
TEST_F(ScreenWriting, ColumnEightyOfTheLastRowsScrollsTheUpperRowsOnly) {
  for (int row : {1, 2, 24, 25}) Mark(row, static_cast<char>('a' + row));
  pf.SetCursor({.row = 25, .column = 80});
  pf.PrintText("Z");
  EXPECT_EQ(grid.At(1, 1).character, 'a' + 2);  // row 2 moved up
  EXPECT_EQ(grid.At(23, 1).character, 'a' + 24);
  EXPECT_EQ(grid.At(24, 1).character, ' ');
  EXPECT_EQ(grid.At(25, 1).character, 'a' + 25);
  EXPECT_EQ(grid.At(25, 80).character, 'Z');
  EXPECT_EQ(grid.cursor.row, 24);
  EXPECT_EQ(grid.cursor.column, 1);
}

TEST_F(ScreenWriting, LineEndOnRowTwentyFiveLeavesTheCursorOnRowTwentyFour) {
  Mark(25, 'q');
  pf.SetCursor({.row = 25, .column = 3});
  pf.PrintText("", true);
  EXPECT_EQ(grid.cursor.row, 24);
  EXPECT_EQ(grid.At(25, 1).character, 'q');
}

// One print on row 5: where it starts, how long it is, one cell that must then hold an 'x', and
// where the cursor ends.
struct FitCase {
  int column;
  int length;
  bool lineEnd;
  int textRow, textColumn, cursorRow, cursorColumn;
};

class FittingRule : public ScreenWriting, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FittingRule, TextThatWouldPassColumnEightyStartsOnTheNextRow) {
  const FitCase c = GetParam();
  pf.SetCursor({.row = 5, .column = c.column});
  pf.PrintText(std::string(c.length, 'x'), c.lineEnd);
  EXPECT_EQ(grid.At(c.textRow, c.textColumn).character, 'x');
  EXPECT_EQ(grid.cursor.row, c.cursorRow);
  EXPECT_EQ(grid.cursor.column, c.cursorColumn);
}

// Text fits if column + length - 1 is at most 80. From 75, ten characters would end at 84, so they
// start on row 6; from 71 they end at 80 exactly and the cursor wraps. The 85 characters start in
// column 1 and fit no row, so 80 stay on row 5 and five go to row 6.
INSTANTIATE_TEST_SUITE_P(Cases, FittingRule,
                         ::testing::Values(FitCase{75, 10, false, 6, 1, 6, 11},
                                           FitCase{71, 10, false, 5, 71, 6, 1},
                                           FitCase{1, 79, false, 5, 1, 5, 80},
                                           FitCase{1, 85, false, 6, 5, 6, 6},  // runs on
                                           FitCase{3, 2, true, 5, 3, 6, 1}));

// The text ends in column 79 and the cursor waits in column 80; it is a character written in
// column 80 that scrolls.
TEST_F(ScreenWriting, SeventyNineCharactersOnRowTwentyFiveScrollNothing) {
  Mark(1, 'k');
  pf.SetCursor({.row = 25, .column = 1});
  pf.PrintText(std::string(79, 'y'));
  EXPECT_EQ(grid.cursor.row, 25);
  EXPECT_EQ(grid.cursor.column, 80);
  EXPECT_EQ(grid.At(1, 1).character, 'k');
}

TEST_F(ScreenWriting, ControlCodes) {
  pf.SetCursor({.row = 3, .column = 5});
  // The literal is split because "\x1cb" would be read as one longer hex code; the same holds for
  // "\x1d" before "c" below.
  pf.PrintText(
      "a\x1c"
      "b");  // 28 moves right without writing
  EXPECT_EQ(grid.At(3, 5).character, 'a');
  EXPECT_EQ(grid.At(3, 6).character, 32);
  EXPECT_EQ(grid.At(3, 7).character, 'b');

  // After 'b' the cursor is in column 8, so two moves left bring it to 6, the cell skipped before.
  pf.PrintText(
      "\x1d\x1d"
      "c");  // 29 moves left
  EXPECT_EQ(grid.At(3, 6).character, 'c');

  pf.SetCursor({.row = 4, .column = 1});
  pf.PrintText("\x1d");  // from column 1 to column 80 of the row above
  EXPECT_EQ(grid.cursor.row, 3);
  EXPECT_EQ(grid.cursor.column, 80);
  // At the top left corner there is no row above, so the cursor stays where it is.
  pf.SetCursor({.row = 1, .column = 1});
  pf.PrintText("\x1d");
  EXPECT_EQ(grid.cursor.column, 1);

  pf.SetCursor({.row = 2, .column = 3});
  // Tab stops lie eight columns apart: from 3 the next is 9, and from 9, itself a stop, it is 17.
  pf.PrintText("\t");
  EXPECT_EQ(grid.cursor.column, 9);
  pf.PrintText("\t");  // at least one blank
  EXPECT_EQ(grid.cursor.column, 17);

  pf.SetCursor({.row = 2, .column = 3});
  pf.PrintText("\a");
  EXPECT_EQ(t.console.beeps, 1);
  EXPECT_EQ(grid.cursor.column, 3);

  // A carriage return also goes down a row, here from 2 to 3.
  pf.PrintText("\r");
  EXPECT_EQ(grid.cursor.row, 3);
  EXPECT_EQ(grid.cursor.column, 1);

  // The zero byte is built by count, since a plain literal would end at it.
  pf.PrintText(std::string(1, '\0') + "\x08\x1b");  // other codes are written as cells
  EXPECT_EQ(grid.At(3, 1).character, 0);
  EXPECT_EQ(grid.At(3, 2).character, 8);
  EXPECT_EQ(grid.At(3, 3).character, 27);

  pf.PrintText("\f");
  EXPECT_EQ(grid.At(3, 1).character, 32);
  EXPECT_EQ(grid.cursor.row, 1);
}

// Clearing gives every checked cell the current colours, 1 * 16 + 14 = 30, but row 25 gets
// character code 0 where the rows above get blanks.
TEST_F(ScreenWriting, ClearScreenPutsCodeZeroInRowTwentyFive) {
  pf.SetColours(14, 1);
  pf.ClearScreen();
  EXPECT_EQ(pf.ReadCell(24, 80, CellPart::kCharacter), 32);
  EXPECT_EQ(pf.ReadCell(25, 1, CellPart::kCharacter), 0);
  EXPECT_EQ(pf.ReadCell(1, 1, CellPart::kAttribute), 30);
  EXPECT_EQ(pf.ReadCell(25, 80, CellPart::kAttribute), 30);
}

// The attribute is the low four bits of the foreground, plus 16 times the low three bits of the
// background, plus 128 if the foreground is 16 or more. So 31 on 4 gives 15 + 64 + 128 = 207, and
// 15 on 9 counts as 15 on 1, which is 31.
TEST_F(ScreenWriting, AttributeFormula) {
  struct {
    int foreground, background, attribute;
  } cases[] = {{7, 0, 7}, {14, 1, 30}, {31, 4, 207}, {15, 9, 31}, {16, 0, 128}, {10, 15, 122}};
  for (const auto& c : cases) {
    pf.SetColours(c.foreground, c.background);
    pf.SetCursor({.row = 1, .column = 1});
    pf.PrintText("x");
    EXPECT_EQ(pf.ReadCell(1, 1, CellPart::kAttribute), c.attribute)
        << c.foreground << " on " << c.background;
  }
}

TEST_F(ScreenWriting, NumberForm) {
  struct {
    int number;
    const char* form;
  } cases[] = {{7, " 7 "}, {-12, "-12 "}, {0, " 0 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) {
    pf.ClearScreen();
    pf.PrintNumber(c.number);
    EXPECT_EQ(RowText(grid, 1, 1, static_cast<int>(std::string(c.form).size())), c.form);
  }
  pf.SetCursor({.row = 2, .column = 78});  // " 7 " fits exactly: 78 to 80
  pf.PrintNumber(7);
  EXPECT_EQ(grid.At(2, 79).character, '7');
  pf.SetCursor({.row = 3, .column = 79});  // the trailing blank counts for the fit
  pf.PrintNumber(7);
  // Columns 79 to 81 would be needed, so the whole form moves to row 4: its leading blank in
  // column 1, the digit in 2.
  EXPECT_EQ(grid.At(4, 2).character, '7');
}

// 80 leaves no blanks and 81 leaves one; a negative count prints nothing.
TEST_F(ScreenWriting, PrintBlanksCountsModuloEighty) {
  struct {
    int count, cursorColumn;
  } cases[] = {{80, 5}, {-3, 5}, {81, 6}, {3, 8}};
  for (const auto& c : cases) {
    pf.SetCursor({.row = 2, .column = 5});
    pf.PrintBlanks(c.count);
    EXPECT_EQ(grid.cursor.column, c.cursorColumn) << c.count;
  }
  pf.SetCursor({.row = 3, .column = 79});  // no fitting rule: the blanks run on
  pf.PrintBlanks(3);
  EXPECT_EQ(grid.cursor.row, 4);
  EXPECT_EQ(grid.cursor.column, 2);
}

}  // namespace
}  // namespace kestovar::testing
