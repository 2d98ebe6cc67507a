/*
 * Drives the parameter editor with queued keys and checks the screen, the cursor, the values it
 * stores and the file it saves. The editor has two stages: arrows and typing change five fields
 * until X or Esc ends the selection, then a second prompt takes S to save, X to leave without
 * saving or C to start again. Typed text lives on the screen and is read back and corrected on
 * leaving, so the tests compare screen cells and stored entries separately. Leaving is seen as
 * RestartCycle, F1 as HelpOpened, and a script that runs out leaves the editor open for
 * inspection.
 */
#include "params/parameter_editor.h"

#include <gtest/gtest.h>

#include "params_fixture.h"

namespace kestovar::testing {
namespace {

const Text kUp = ExtendedKey(72);
const Text kDown = ExtendedKey(80);
const Text kLeft = ExtendedKey(75);
const Text kRight = ExtendedKey(77);
const Text kF1 = ExtendedKey(59);
const Text kEsc = "\x1b";

using Keys = std::vector<Text>;

Keys Downs(int times) { return Keys(times, kDown); }
// Takes the left side by value and extends that copy, so key lists can be chained in one
// expression.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The editor's screen from its layout table, with the given legend letters for the colours
// the screen was cleared in and for light green, yellow and bright white.
ReferenceScreen EditorScreen(char cleared, char green, char yellow, char white,
                             const std::array<std::string, 5>& values) {
  // Later pieces replace earlier ones, which lets LeavingPrompt reuse this screen and change just
  // row 25.
  ReferenceScreen s(cleared);
  // The frame runs from column 25 to 56. Values start in column 65 except the port, which starts
  // at 62 so that the digit of "LPT2" also falls in column 65, where the cursor stops.
  s.Put(1, 25, "\xC9" + Repeated(205, 30) + "\xBB", green)
      .Put(2, 25, "\xBA", green)
      .Put(2, 56, "\xBA", green)
      .Put(3, 25, "\xC8" + Repeated(205, 30) + "\xBC", green)
      .Put(2, 32, "Program Parameters", green)
      .Put(6, 15, "Printer; Horizontal Tab Value (0 - 40)", yellow)
      .Put(8, 15, "Printer Type, 1 - 4 (See Help screen)", yellow)
      .Put(10, 15, "Printer; Ready Flag Value", yellow)
      .Put(12, 15, "Printer Port (LPT1, 2, 3)", yellow)
      .Put(14, 15, "Monitor Type (Color, Monochrome)", yellow)
      .Put(6, 65, values[0], white)
      .Put(8, 65, values[1], white)
      .Put(10, 65, values[2], white)
      .Put(12, 62, values[3], white)
      .Put(14, 65, values[4], white);
  // Row 25 is blanked in the colours the values were written in.
  s.Put(25, 1, std::string(79, ' '), white)
      .Pieces(25, 23,
              {{"Use ", yellow},
               {"\x18 \x19", white},
               {" Arrows to Select, then e'", yellow},
               {"X", white},
               {"`it", yellow}});
  return s;
}

class ParameterEditorTest : public ::testing::Test {
 protected:
  void Prepare(const char* monitor, const std::array<Text, 5>& entries) {
    PrepareParameterState(t, monitor);
    SetEntries(t.state(), entries);
  }
  // True when the editor ended by starting a new pass.
  bool Edit(const Keys& keys) {
    // A script that runs out counts as "still open" and gives false. Any other exception, such as
    // HelpOpened, passes through and fails the test.
    for (const Text& key : keys) t.console.Add(key);
    try {
      ParameterEditor(t.program, t.state().parameters, t.state().printer.codes);
    } catch (const RestartCycle&) {
      return true;
    } catch (const ScriptEnded&) {
    }
    return false;
  }
  void ExpectCursorAt(int row, int column) {
    EXPECT_EQ(t.grid().cursor.row, row);
    EXPECT_EQ(t.grid().cursor.column, column);
    EXPECT_TRUE(t.grid().cursor.visible);
  }

  TestProgram t;
};

TEST_F(ParameterEditorTest, ColourScreen) {
  Prepare("C", {"12", "2", "144", "LPT2", "C"});
  t.platform.SetColours(7, 1);  // as the main menu may leave them
  // Without keys the editor stops at its first read, with the screen drawn and the cursor on the
  // tab.
  Edit({});
  const ReferenceScreen expected =
      EditorScreen('b', 'g', 'y', 'W', {"12", "2", "144", "LPT2", "C"});
  EXPECT_EQ(expected.Compare(t.grid(), {{0x17, 'b'}, {0x1A, 'g'}, {0x1E, 'y'}, {0x1F, 'W'}}), "");
  ExpectCursorAt(6, 65);
}

TEST_F(ParameterEditorTest, MonochromeScreen) {
  Prepare("M", {"05", "4", "0", "LPT1", "M"});
  t.platform.SetColours(7, 0);
  Edit({});
  // On this monitor green and yellow both come out as attribute 0x07, so they share the letter k;
  // the values alone stay bright, 0x0F.
  const ReferenceScreen expected = EditorScreen('k', 'k', 'k', 'W', {"05", "4", "0", "LPT1", "M"});
  EXPECT_EQ(expected.Compare(t.grid(), {{0x07, 'k'}, {0x0F, 'W'}}), "");
}

TEST_F(ParameterEditorTest, LeavingPrompt) {
  Prepare("C", {"12", "2", "144", "LPT2", "C"});
  t.platform.SetColours(7, 1);
  // A single X ends the selection and brings up the leaving prompt; the script ends there.
  Edit({"X"});
  ReferenceScreen expected = EditorScreen('b', 'g', 'y', 'W', {"12", "2", "144", "LPT2", "C"});
  // Blanked in the yellow that the selection prompt ended with.
  expected.Put(25, 1, std::string(79, ' '), 'y')
      .Pieces(25, 9,
              {{"'", 'y'},
               {"S", 'W'},
               {"`et/Save new Values    e'", 'y'},
               {"X", 'W'},
               {"`it (no save)   '", 'y'},
               {"C", 'W'},
               {"`lear all changes", 'y'}});
  EXPECT_EQ(expected.Compare(t.grid(), {{0x17, 'b'}, {0x1A, 'g'}, {0x1E, 'y'}, {0x1F, 'W'}}), "");
}

TEST_F(ParameterEditorTest, ArrowsMoveTheCursorWithinTheFields) {
  // Fields stand in rows 6 to 14, two apart, and start in column 65. The tab has two cells, so
  // Right stops at 66; the ready flag has three, so it stops at 67. Changing the row puts the
  // cursor back in column 65. Six Downs make four moves and then stay on row 14.
  const struct {
    const char* name;
    Keys keys;
    int row;
    int column;
  } cases[] = {
      {"starts on the tab", {}, 6, 65},
      {"up on the first parameter stays", {kUp}, 6, 65},
      {"right within the tab", {kRight}, 6, 66},
      {"right stops at the tab's last cell", {kRight, kRight, kRight}, 6, 66},
      {"left back to the first cell", {kRight, kLeft, kLeft}, 6, 65},
      {"down to the printer type", {kDown}, 8, 65},
      {"right in a one-character field stays", {kDown, kRight}, 8, 65},
      {"the ready flag has three cells", Downs(2) + Keys{kRight, kRight, kRight}, 10, 67},
      {"down starts at the first cell", {kRight, kDown}, 8, 65},
      {"up starts at the first cell", Downs(2) + Keys{kRight, kRight, kUp}, 8, 65},
      {"the port digit", Downs(3), 12, 65},
      {"down on the last parameter stays", Downs(6), 14, 65},
      {"other extended keys do nothing", {kRight, ExtendedKey(71), ExtendedKey(60)}, 6, 66},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram run;
    PrepareParameterState(run, "C");
    for (const Text& key : c.keys) run.console.Add(key);
    run.Run(
        [&] { ParameterEditor(run.program, run.state().parameters, run.state().printer.codes); });
    EXPECT_EQ(run.grid().cursor.row, c.row);
    EXPECT_EQ(run.grid().cursor.column, c.column);
    EXPECT_TRUE(run.grid().cursor.visible);
  }
}

TEST_F(ParameterEditorTest, TypedCharactersGoIntoTheFieldInBrightWhite) {
  Prepare("C", {"12", "2", "144", "LPT2", "C"});
  t.platform.SetColours(7, 1);
  // Two Downs reach the ready flag, where 9 replaces the first digit of 144 and moves the cursor
  // one cell on.
  Edit(Downs(2) + Keys{"9"});
  EXPECT_EQ(RowText(t.grid(), 10, 65, 3), "944");
  EXPECT_EQ(t.grid().At(10, 65).attribute, 0x1F);
  ExpectCursorAt(10, 66);
}

// The values on leaving with X, from the entries on entry and the keys typed.
TEST_F(ParameterEditorTest, FieldsAreReadBackAndCorrected) {
  const std::array<Text, 5> usual = {"30", "2", "144", "LPT2", "C"};
  // Gives the usual entries with one replaced, counted from 1 as in the file: 1 the tab, 2 the
  // printer type, 3 the ready flag, 4 the port, 5 the monitor.
  const auto with = [&](int entry, const Text& value) {
    std::array<Text, 5> e = usual;
    e[entry - 1] = value;
    return e;
  };
  // Typing overwrites cells and never inserts. A 5 over "30" gives "50", which is above 40 and
  // becomes "40". With "3", "4", "5" the cursor stops on the second cell, so 5 replaces 4 and "35"
  // results. A negative tab becomes "0 ", keeping the field's two cells. "+" is code 43, the
  // lowest that is accepted, so it alone of its row gets in. A printer type outside 1 to 4 falls
  // back to 1, and a port digit such as 9 to LPT1.
  const struct {
    const char* name;
    std::array<Text, 5> entries;
    Keys keys;
    std::array<Text, 5> result;
  } cases[] = {
      {"nothing typed", usual, {}, usual},
      {"5 over the 3 of 30 is 50, held at 40", usual, {"5"}, with(1, "40")},
      {"05", usual, {"0", "5"}, with(1, "05")},
      {"5 in the second cell after a 0", with(1, "0 "), {kRight, "5"}, with(1, "05")},
      {"a tab typed as -5", usual, {"-", "5"}, with(1, "0 ")},
      {"a tab loaded as -5", with(1, "-5"), {}, with(1, "0 ")},
      {"a tab typed as +5 stays", usual, {"+", "5"}, with(1, "+5")},
      {"further typing overwrites the last cell", usual, {"3", "4", "5"}, with(1, "35")},
      {"codes below 43 cannot be typed",
       usual,
       {" ", "!", "\"", "#", "*", "\t", "\b", "\r", "+"},
       with(1, "+0")},
      {"printer type 7", usual, {kDown, "7"}, with(2, "1")},
      {"printer type 0", usual, {kDown, "0"}, with(2, "1")},
      {"printer type A", usual, {kDown, "a"}, with(2, "1")},
      {"printer type 4", usual, {kDown, "4"}, with(2, "4")},
      {"ready flag 223 with a 0 typed first", with(3, "223"), Downs(2) + Keys{"0"}, with(3, "023")},
      {"port 2", usual, Downs(3) + Keys{"2"}, with(4, "LPT2")},
      {"port 3", usual, Downs(3) + Keys{"3"}, with(4, "LPT3")},
      {"port 9", usual, Downs(3) + Keys{"9"}, with(4, "LPT1")},
      {"port A", usual, Downs(3) + Keys{"a"}, with(4, "LPT1")},
      {"a port loaded as PRN leaves the digit cell blank", with(4, "PRN"), {}, with(4, "LPT1")},
      {"monitor c arrives as a capital", with(5, "M"), Downs(4) + Keys{"c"}, usual},
      {"monitor m", usual, Downs(4) + Keys{"m"}, with(5, "M")},
      {"Esc ends the selection and leaves like X", usual, {"5", kEsc, kEsc}, with(1, "40")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram run;
    PrepareParameterState(run, "C");
    SetEntries(run.state(), c.entries);
    Keys keys = c.keys;
    // The first X ends the selection and the second leaves without saving. A case that already
    // ends in Esc has its own two leaving keys. The empty check must come first, since back() on
    // an empty list is undefined.
    if (keys.empty() || keys.back() != kEsc) keys = keys + Keys{"X", "X"};
    for (const Text& key : keys) run.console.Add(key);
    EXPECT_THROW(ParameterEditor(run.program, run.state().parameters, run.state().printer.codes),
                 RestartCycle);
    EXPECT_EQ(Entries(run.state()), c.result);
  }
}

TEST_F(ParameterEditorTest, WithNothingLoadedTheFieldsStartBlank) {
  Prepare("", {"", "", "", "", ""});
  EXPECT_TRUE(Edit({"X", "X"}));
  // Blank cells are read back at the full width of the field: two for the tab, three for the ready
  // flag, one for the monitor. The printer type and the port do not stay blank but take their
  // fallback values.
  EXPECT_EQ(Entries(t.state()), (std::array<Text, 5>{"  ", "1", "   ", "LPT1", " "}));
}

TEST_F(ParameterEditorTest, OtherKeysAtTheLeavingPromptAreReadPast) {
  Prepare("C", {"12", "2", "144", "LPT2", "C"});
  // None of the keys after X is one the prompt acts on, so the editor must still be waiting there.
  Edit({"X", "A", "\r", " ", kUp, "9"});
  EXPECT_EQ(RowText(t.grid(), 25, 10, 1), "S") << "still at the leaving prompt";
  EXPECT_EQ(RowText(t.grid(), 6, 65, 2), "12") << "nothing typed into a field";
}

TEST_F(ParameterEditorTest, ClearShowsTheEntryValuesAgainAndStartsAtTheFirstParameter) {
  Prepare("C", {"40", "2", "223", "LPT2", "C"});
  // Types 12 over the tab, 3 over the printer type and 9 over the port digit, then ends the
  // selection and clears.
  Edit(Keys{"1", "2"} + Downs(1) + Keys{"3"} + Downs(2) + Keys{"9", "X", "C"});
  EXPECT_EQ(RowText(t.grid(), 6, 65, 2), "40");
  EXPECT_EQ(RowText(t.grid(), 8, 65, 1), "2");
  EXPECT_EQ(RowText(t.grid(), 12, 62, 4), "LPT2");
  EXPECT_EQ(RowText(t.grid(), 25, 23, 4), "Use ");
  ExpectCursorAt(6, 65);
  // The stored entries never changed: typed text reaches them on leaving, not while typing.
  EXPECT_EQ(Entries(t.state()), (std::array<Text, 5>{"40", "2", "223", "LPT2", "C"}));
}

TEST_F(ParameterEditorTest, ClearLeavesTypedCellsThatAShorterEntryDoesNotCover) {
  Prepare("C", {"5", "2", "7", "LPT2", "C"});
  // Clearing writes the entries over the fields without blanking them first. The tab typed as "12"
  // gets "5" in its first cell and shows "52"; the ready flag "444" gets "7" and shows "744".
  EXPECT_TRUE(Edit(Keys{"1", "2"} + Downs(2) + Keys{"4", "4", "4", "X", "C", "X", "X"}));
  EXPECT_EQ(RowText(t.grid(), 6, 65, 2), "52");
  EXPECT_EQ(RowText(t.grid(), 10, 65, 3), "744");
  // Read back on leaving, 52 is above 40 and becomes 40, while 744 is kept because the ready flag
  // has no such limit here.
  EXPECT_EQ(Entries(t.state()), (std::array<Text, 5>{"40", "2", "744", "LPT2", "C"}));
}

TEST_F(ParameterEditorTest, F1AbandonsTheEdit) {
  // F1 is pressed once during the selection and once at the leaving prompt; in both places the
  // typed 3 must be lost.
  for (const Keys& keys : {Keys{"3", kF1}, Keys{"3", "X", kF1}}) {
    TestProgram run;
    PrepareParameterState(run, "C");
    SetEntries(run.state(), {"12", "2", "144", "LPT2", "C"});
    for (const Text& key : keys) run.console.Add(key);
    EXPECT_THROW(ParameterEditor(run.program, run.state().parameters, run.state().printer.codes),
                 HelpOpened);
    EXPECT_EQ(Entries(run.state()), (std::array<Text, 5>{"12", "2", "144", "LPT2", "C"}));
  }
}

class ParameterEditorOnDrivesTest : public ::testing::Test {
 protected:
  ParameterEditorOnDrivesTest() {
    PrepareParameterState(t, "C");
    // The same values as in old, so a difference in the file or in the entries comes from the keys
    // pressed.
    SetEntries(t.state(), {"12", "1", "144", "LPT1", "C"});
  }
  void Press(const Keys& keys) {
    for (const Text& key : keys) t.console.Add(key);
  }
  const std::string old = "12\r\n1\r\n144\r\nLPT1\r\nC\r\n\x1a";
  // Before t, whose drives are made from these folders.
  TempFolder a, b;
  TestProgram t{DrivesAB(a, b)};
};

TEST_F(ParameterEditorOnDrivesTest, XAppliesTheValuesWithoutWritingThem) {
  a.Write("INITIAL2", old);
  // Tab "05", then printer type 2, then the two X's that leave without saving.
  Press(Keys{"0", "5", kDown, "2", "X", "X"});
  EXPECT_THROW(ParameterEditor(t.program, t.state().parameters, t.state().printer.codes),
               RestartCycle);
  EXPECT_EQ(Entries(t.state()), (std::array<Text, 5>{"05", "2", "144", "LPT1", "C"}));
  EXPECT_EQ(t.state().printer.codes.LineSpaceNames, 12) << "the printer codes follow type 2";
  // The file keeps the earlier values although the program already works with the new ones.
  EXPECT_EQ(a.Read("INITIAL2"), old);
}

TEST_F(ParameterEditorOnDrivesTest, SSavesTheCorrectedValues) {
  a.Write("INITIAL2", old);
  // "-" over the 1 of "12" gives "-2", a negative tab that is corrected to "0 ". Then come type 3,
  // port digit 3 and monitor m, and S saves.
  Press(Keys{"-", kDown, "3"} + Downs(2) + Keys{"3", kDown, "m", "X", "S"});
  EXPECT_THROW(ParameterEditor(t.program, t.state().parameters, t.state().printer.codes),
               RestartCycle);
  // The tab keeps its trailing blank in the file, and the monitor letter is saved as a capital.
  const std::string content = "0 \r\n3\r\n144\r\nLPT3\r\nM\r\n\x1a";
  const std::string saved = a.Read("INITIAL2");
  EXPECT_EQ(saved.size(), 128u);
  EXPECT_EQ(saved.substr(0, content.size()), content);
  EXPECT_EQ(t.state().printer.codes.LineSpaceNames, 18);
}

TEST_F(ParameterEditorOnDrivesTest, ASaveThatFindsNoFileKeepsTheNewValuesAfterEsc) {
  // Both folders are empty, so saving leads to the box that asks for a drive, and Esc gives up
  // there.
  Press(Keys{kDown, "4", "X", "S", kEsc});
  EXPECT_THROW(ParameterEditor(t.program, t.state().parameters, t.state().printer.codes),
               RestartCycle);
  // The values were taken over before the save was tried, so giving up on the file does not undo
  // them, and the printer codes follow type 4.
  EXPECT_EQ(t.state().parameters.settings.PrinterTypeParam, "4");
  EXPECT_EQ(t.state().printer.codes.LineSpaceNames, 15);
  EXPECT_EQ(RowText(t.grid(), 10, 28, 25), "Cannot Find INITIAL2 file");
  // Giving up must not leave a new INITIAL2 on drive A.
  EXPECT_TRUE(OnlyFiles(a.Path(), {}));
}

}  // namespace
}  // namespace kestovar::testing
