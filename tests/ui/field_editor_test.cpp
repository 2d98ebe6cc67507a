/*
 * Feeds scripted keys to EditField and looks at what the test screen then holds. The screen cells
 * are the field's storage: a test prints the initial text, the editor changes the cells in place,
 * and Enter reads them back as the result. The table of cases checks the cells and the cursor
 * while the field is still being edited. The FieldResult tests check the two ways out, the text
 * returned on Enter and the exception on Esc.
 */
#include "ui/field_editor.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "ui/screen_pos.h"

namespace kestovar::testing {
namespace {

const Text kLeft = ExtendedKey(75), kRight = ExtendedKey(77), kCtrlLeft = ExtendedKey(115),
           kCtrlRight = ExtendedKey(116), kCtrlEnd = ExtendedKey(117), kIns = ExtendedKey(82),
           kDel = ExtendedKey(83), kF10 = ExtendedKey(68), kUp = ExtendedKey(72),
           kF1 = ExtendedKey(59), kBackspace = "\x08";

// The initial text must be exactly width characters long, because the test prints its mark right
// behind the text and looks for it right behind the field.
struct EditCase {
  const char* what;
  int width;
  Text initial;
  std::vector<Text> keys;
  Text field;  // what the field shows afterwards
  int cursor;  // the edit column, counted from the field's first column as 0
  bool capitals = false;
};

std::vector<Text> Typed(const std::string& text) {
  std::vector<Text> keys;
  for (char c : text) keys.push_back(Text(1, c));
  return keys;
}

std::vector<Text> Join(std::vector<Text> a, const std::vector<Text>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FieldEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditing, KeysChangeTheFieldOnTheScreen) {
  const EditCase& c = GetParam();
  TestProgram t;
  constexpr int kRow = 17, kColumn = 29;
  t.platform.SetCursor({.row = kRow, .column = kColumn});
  t.platform.PrintText(c.initial + "|");  // a mark just behind the field must survive
  for (const Text& key : c.keys) t.console.Add(key);
  t.console.AddIdle(1);  // shows the cursor where editing left it
  // No case in the table types Enter, so the screen is examined with the field still open and its
  // cursor shown.
  t.Run([&] { EditField(t.program, ScreenPos(kRow, kColumn), c.width, c.capitals); });
  EXPECT_EQ(RowText(t.grid(), kRow, kColumn, c.width), c.field) << c.what;
  EXPECT_EQ(t.grid().cursor.column - kColumn, c.cursor) << c.what;
  EXPECT_EQ(RowText(t.grid(), kRow, kColumn + c.width, 1), "|") << c.what;
  EXPECT_TRUE(t.grid().cursor.visible);
  EXPECT_EQ(t.grid().cursor.start, 1);
  EXPECT_EQ(t.grid().cursor.end, 6);
}

const Text k21 = Text(21, ' ');
// The text must not be longer than the width: the difference is unsigned and would wrap to a huge
// count.
Text Pad(const std::string& text, int width = 21) { return text + Text(width - text.size(), ' '); }

// In the first case A to T fill cells 0 to 19, then U to Y overwrite one another in cell 20, where
// the cursor stays. Backspace blanks the cell under the cursor before stepping left: after ABC the
// first one blanks the empty cell 3, and only the second removes C. F10 shifts HELLO by 7 with the
// cursor at 5 and blanks 10 cells with it at 0; both fit half of 20 less the cursor's column,
// rounded down: 15 / 2 = 7 and 20 / 2 = 10.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldEditing,
    ::testing::Values(
        EditCase{"25 characters into 21 cells", 21, k21, Typed("ABCDEFGHIJKLMNOPQRSTUVWXY"),
                 "ABCDEFGHIJKLMNOPQRSTY", 20},
        EditCase{"backspace blanks the cell under the cursor", 21, k21,
                 Join(Typed("ABC"), {kBackspace}), Pad("ABC"), 2},
        EditCase{"second backspace blanks C", 21, k21, Join(Typed("ABC"), {kBackspace, kBackspace}),
                 Pad("AB"), 1},
        EditCase{"backspace at the start stays", 21, Pad("XY"), {kBackspace}, Pad(" Y"), 0},
        EditCase{"del at c0", 21, Pad("ABC"), {kDel}, Pad("BC"), 0},
        EditCase{"ins at c0", 21, Pad("ABC"), {kIns}, Pad(" ABC"), 0},
        EditCase{"ins loses the last column", 5, "ABCDE", {kRight, kIns}, "A BCD", 1},
        EditCase{"f10 with five characters", 21, k21, Join(Typed("HELLO"), {kF10}),
                 Pad("       HELLO"), 5},
        EditCase{"f10 at c0 blanks the first h columns",
                 21,
                 Pad("ABCDEFGHIJKL"),
                 {kF10},
                 Pad("          KL"),
                 0},
        EditCase{"ctrl+end blanks to the end",
                 21,
                 Pad("ABCDEFG"),
                 {kRight, kRight, kCtrlEnd},
                 Pad("AB"),
                 2},
        EditCase{"ctrl+right and ctrl+left",
                 21,
                 k21,
                 {kCtrlRight, Text("Z"), kCtrlLeft, Text("A")},
                 Pad("A", 20) + "Z",
                 1},
        EditCase{"left and right stop at the ends",
                 4,
                 "abcd",
                 {kLeft, kRight, kRight, kRight, kRight},
                 "abcd",
                 3},
        EditCase{"other keys are ignored",
                 21,
                 k21,
                 {kUp, kF1, Text("\x01"), Text("\x7f"), Text("\xe1"), Text("\t"), Text("a")},
                 Pad("a"),
                 1},
        EditCase{"capitals on", 3, "   ", Typed("a{~"), "A{~", 2, true},
        EditCase{"capitals off", 3, "   ", Typed("a{~"), "a{~", 2, false},
        EditCase{"one cell field", 1, " ",
                 Join(Typed("xy"), {kLeft, kRight, kCtrlLeft, kCtrlRight}), "y", 0}));

// The field is as wide as the initial text, so blanks at its end count. The added Enter makes
// EditField return, with the cursor hidden.
Text Finish(const Text& initial, const std::vector<Text>& keys, bool capitals = false) {
  TestProgram t;
  t.platform.SetCursor({.row = 3, .column = 1});
  t.platform.PrintText(initial);
  for (const Text& key : keys) t.console.Add(key);
  t.console.Add("\r");
  Text result = EditField(t.program, ScreenPos(3, 1), static_cast<int>(initial.size()), capitals);
  EXPECT_FALSE(t.grid().cursor.visible);
  return result;
}

TEST(FieldResult, EnterReadsTheFieldBackFromTheScreen) {
  EXPECT_EQ(Finish("Diskette Directory   ", {}), "Diskette Directory   ");
  // An underscore on the screen comes back as a zero byte. The expected text needs its length of
  // 5, since a plain literal would end at that byte.
  EXPECT_EQ(Finish("A_B  ", {}), Text("A\0B  ", 5));
  EXPECT_EQ(Finish("     ", Typed("a")), "a    ");
  EXPECT_EQ(Finish(" ", Typed("b"), true), "B");
  EXPECT_EQ(Finish(" ", {}), " ");
  // Clearing from the first column still gives three blanks: the result keeps the field's width
  // and is not trimmed.
  EXPECT_EQ(Finish("ABC", {kCtrlEnd}), "   ");
}

// Esc leaves by exception, so the typed "a" is not returned, but the key stays in LastKey for
// whoever catches it.
TEST(FieldResult, EscRequestsANewPass) {
  TestProgram t;
  t.console.Add("a");
  t.console.Add("\x1b");
  EXPECT_THROW(EditField(t.program, ScreenPos(3, 1), 4, false), RestartCycle);
  EXPECT_EQ(t.program.keys.LastKey, "\x1b");
}

}  // namespace
}  // namespace kestovar::testing
