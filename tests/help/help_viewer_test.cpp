/*
 * Runs the help viewer against scripted keys and temporary drives, then compares the character
 * grid and the list of file reads. A test prepares its files and queues its keys before Open,
 * since the whole script is played inside that one call. The run ends at the first poll that finds
 * the script used up, which is why most scripts need no ESC. Hooks on reads and polls look at the
 * screen in mid-run, when a notice or an intermediate screen is still there. Polls count from 0,
 * so poll n comes after n keys have been taken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "help/help_screens.h"
#include "help_test_support.h"
#include "host/drives/host_drives.h"
#include "platform/key_codes.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "ui/color_scheme.h"
#include "ui/screen_pos.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// Screen k of the test set is filled with the letter 'A' + k - 1 in attribute 0x10 + k, so
// the top-left cell tells which screen is shown.
char Mark(int screen) { return Char('A' + screen - 1); }
// Pads to two digits: 3 gives F03.HLP and 10 gives F10.HLP.
std::string NameOf(int screen) {
  return (screen < 10 ? "F0" : "F") + std::to_string(screen) + ".HLP";
}
// Relies on F1 to F10 having consecutive scan codes, so it holds for screens 1 to 10. F11 and F12
// lie outside that run and have constants of their own.
Text FKey(int screen) { return ExtendedKey(scan::kF1 + screen - 1); }

// Drives A (current) and B over temporary folders; the colour scheme is the colour monitor's.
class HelpScreensTest : public ::testing::Test {
 protected:
  // The scheme must be chosen before HelpScreens runs. A test that builds its own TestProgram does
  // not get this setup and has to repeat it where colours matter.
  HelpScreensTest() {
    t.state().parameters.settings.MonitorParam = "C";
    ChooseColorScheme(t.state().parameters.settings.MonitorParam, t.program.colours);
  }

  // The cast is unchecked. It holds because t is constructed below with RecordingDrives as its
  // outermost drive service.
  RecordingDrives& drives() { return static_cast<RecordingDrives&>(*t.drives); }
  void WriteScreens(const TempFolder& folder) {
    for (int k = 1; k <= 10; ++k) folder.Write(NameOf(k), FilledImage(Mark(k), 0x10 + k));
  }
  char Shown() const { return Char(t.grid().At(1, 1).character); }
  void Open() {
    t.Run([this] { HelpScreens(t.program, t.state().parameters.FileDrivePrefix); });
  }

  // Both folders must be declared before t, whose initialiser takes their paths. They are also
  // destroyed after it, so the drives never outlast their folders.
  TempFolder a;
  TempFolder b;
  TestProgram t{std::make_unique<RecordingDrives>(std::make_unique<HostDrives>(
      std::map<char, fs::path>{{'A', a.Path()}, {'B', b.Path()}}, 'A'))};
};

// onRead fires before the file is opened, so it sees the screen exactly as it stood when the
// viewer first went to the drive.
TEST_F(HelpScreensTest, LooksForTheFirstFileWhileTheDialogueIsStillShown) {
  WriteScreens(a);
  t.platform.ClearScreen();
  PrintAt(t.platform, 3, 10, "The dialogue");
  std::string row3;
  std::string row25;
  drives().onRead = [&](const Text&) {
    // Keeps the view from the first read. The second read, for showing screen 1, comes after the
    // dialogue has been cleared and would overwrite both rows.
    if (!row25.empty()) return;
    row3 = RowText(t.grid(), 3);
    row25 = RowText(t.grid(), 25, 1, 79);
  };
  Open();
  // 29 blanks, 23 characters of text and 27 blanks make the 79 columns captured; column 80 is left
  // out.
  EXPECT_EQ(row25, Text(29, ' ') + "Checking For HELP files" + Text(27, ' '));
  EXPECT_EQ(row3.substr(9, 12), "The dialogue");
  EXPECT_EQ(drives().reads, (std::vector<Text>{"F01.HLP", "F01.HLP"}))
      << "the check, then screen 1";
  EXPECT_EQ(Shown(), Mark(1));
}

// An image of 160 bytes covers 80 cells, so what the viewer did to the other 24 rows stays
// visible. The dialogue's colours, 14 on 1, give attribute 0x1E, which cannot be mistaken for the
// expected 0x07.
TEST_F(HelpScreensTest, ScreenOneGoesOntoAScreenClearedWhiteOnBlack) {
  a.Write(NameOf(1), FilledImage('1', 0x4E, 160));  // the first row only
  t.platform.SetColours(14, 1);
  t.platform.ClearScreen();
  PrintAt(t.platform, 5, 1, "The dialogue");
  Open();
  EXPECT_EQ(RowText(t.grid(), 1), Text(80, '1'));
  EXPECT_EQ(AttributeRow(t.grid(), 1, {{0x4E, 'i'}}), Text(80, 'i'));
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(RowText(t.grid(), row), Text(80, ' ')) << row;
    EXPECT_EQ(AttributeRow(t.grid(), row, {{0x07, '.'}}), Text(80, '.')) << row;
  }
  // Row 25 is cleared differently from rows 2 to 24: its cells hold code 0, not a blank, under the
  // same attribute.
  EXPECT_EQ(RowText(t.grid(), 25), Text(80, '\0'));
  EXPECT_EQ(AttributeRow(t.grid(), 25, {{0x07, '.'}}), Text(80, '.'));
}

// The last cell is checked as well as the first, because a full image of 4000 bytes (25 rows of 80
// cells, two bytes a cell) must reach row 25, column 80. Screen 10 has the attribute 0x10 + 10 =
// 0x1A there.
TEST_F(HelpScreensTest, FunctionKeyKShowsScreenK) {
  WriteScreens(a);
  for (int k = 1; k <= 10; ++k) t.console.Add(FKey(k));
  std::vector<char> shown;
  t.console.onPoll = [&](long) { shown.push_back(Shown()); };
  Open();
  // One look before each poll: screen 1 on entry, then the screen of each key.
  EXPECT_EQ(shown, (std::vector<char>{'A', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}));
  EXPECT_EQ(drives().reads.back(), "F10.HLP");
  EXPECT_EQ(t.grid().At(25, 80).character, 'J');
  EXPECT_EQ(t.grid().At(25, 80).attribute, 0x1A);
}

// The fourth read shows that screen 1 is loaded from the drive again and not kept in memory.
TEST_F(HelpScreensTest, FOneOnAHelpScreenShowsScreenOneAgain) {
  WriteScreens(a);
  t.console.Add(FKey(7));
  t.console.Add(FKey(1));
  Open();
  EXPECT_EQ(Shown(), Mark(1));
  EXPECT_EQ(drives().reads, (std::vector<Text>{"F01.HLP", "F01.HLP", "F07.HLP", "F01.HLP"}));
}

TEST_F(HelpScreensTest, OtherKeysDoNothingAndTheViewerWaitsOn) {
  const struct {
    const char* name;
    Text key;
  } cases[] = {
      {"F11", ExtendedKey(scan::kF11)},
      {"F12", ExtendedKey(scan::kF12)},
      {"Up", ExtendedKey(scan::kUp)},
      {"Down", ExtendedKey(scan::kDown)},
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"Ins", ExtendedKey(scan::kInsert)},
      {"a", "a"},
      {"A", "A"},
      {"x", "x"},
      {"1", "1"},
      {"Enter", "\r"},
      {"blank", " "},
      {"Backspace", "\b"},
      {"Esc scan code", ExtendedKey(1)},
  };
  // A fresh folder and program for each key keep the read counts and poll numbers independent of
  // the cases before.
  for (const auto& c : cases) {
    TempFolder folder;
    WriteScreens(folder);
    TestProgram run(std::make_unique<RecordingDrives>(
        std::make_unique<HostDrives>(std::map<char, fs::path>{{'A', folder.Path()}}, 'A')));
    auto& reads = static_cast<RecordingDrives&>(*run.drives).reads;
    run.console.Add(FKey(3));
    run.console.Add(c.key);
    std::size_t readsBefore = 0;
    char shownAfter = 0;
    run.console.onPoll = [&](long poll) {
      // Poll 1 comes after F3 has loaded and before the key under test is taken, so the count is
      // 3: the check, screen 1 and screen 3. Poll 2 sees what that key did, and F4 then brings the
      // count to 4.
      if (poll == 1) readsBefore = reads.size();
      if (poll == 2) shownAfter = Char(run.grid().At(1, 1).character);
    };
    run.console.Add(FKey(4));
    run.Run([&] { HelpScreens(run.program, run.state().parameters.FileDrivePrefix); });
    EXPECT_EQ(shownAfter, Mark(3)) << c.name;
    EXPECT_EQ(reads.size(), readsBefore + 1) << c.name << ": only F4 loads a screen";
    EXPECT_EQ(Char(run.grid().At(1, 1).character), Mark(4)) << c.name << ": still waiting";
  }
}

// HelpScreens is called directly so that the exception reaches EXPECT_THROW. Of the three keys
// queued, F2 and ESC are taken and one is left.
TEST_F(HelpScreensTest, EscapeShowsTheMainMenuAfresh) {
  WriteScreens(a);
  t.console.Add(FKey(2));
  t.console.Add("\x1b");
  t.console.Add("a");
  EXPECT_THROW(HelpScreens(t.program, t.state().parameters.FileDrivePrefix), ShowMainMenuAfresh);
  EXPECT_EQ(t.console.keys.size(), 1u) << "nothing after ESC is read";
}

// The screen is not cleared between help screens. The image of 170 bytes fills 85 cells, and from
// row 2, column 6 on the characters and attribute 0x11 of screen 1 remain.
TEST_F(HelpScreensTest, AShorterImageLeavesTheRestOfThePreviousOne) {
  WriteScreens(a);
  a.Write(NameOf(2), FilledImage(Mark(2), 0x12, 2 * 80 + 2 * 5));  // one row and five cells
  t.console.Add(FKey(2));
  Open();
  EXPECT_EQ(RowText(t.grid(), 1), Text(80, Mark(2)));
  EXPECT_EQ(RowText(t.grid(), 2), Text(5, Mark(2)) + Text(75, Mark(1)));
  EXPECT_EQ(t.grid().At(2, 6).attribute, 0x11);
  EXPECT_EQ(RowText(t.grid(), 25), Text(80, Mark(1)));
}

// Drive A is current but empty, so a viewer that dropped the prefix would find no file at all.
TEST_F(HelpScreensTest, TheFilesAreTakenFromTheDriveOfTheFilePrefix) {
  WriteScreens(b);
  t.state().parameters.FileDrivePrefix = "B:";
  t.console.Add(FKey(3));
  Open();
  EXPECT_EQ(Shown(), Mark(3));
  EXPECT_EQ(drives().reads, (std::vector<Text>{"B:F01.HLP", "B:F01.HLP", "B:F03.HLP"}));
}

// A screen that cannot be shown must neither end the program nor leave the viewer.
TEST_F(HelpScreensTest, ALaterScreenThatCannotBeLoadedIsReportedOnRowTwentyFive) {
  // Each case spoils F05.HLP alone, after all ten files are written, so screen 1 before it and
  // screen 6 after it load normally.
  const struct {
    const char* name;
    std::function<void(const TempFolder&)> spoil;
  } cases[] = {
      {"missing", [](const TempFolder& f) { fs::remove(f.Path() / NameOf(5)); }},
      {"not a screen image",
       [](const TempFolder& f) { f.Write(NameOf(5), "Screen five, typed as text"); }},
      {"cut short",
       [](const TempFolder& f) {
         // The header still announces 4000 bytes, but after its 7 bytes only 893 follow.
         f.Write(NameOf(5), FilledImage('E', 0x15, 4000).substr(0, 900));
       }},
      {"empty", [](const TempFolder& f) { f.Write(NameOf(5), ""); }},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteScreens(folder);
    c.spoil(folder);
    TestProgram run(
        std::make_unique<HostDrives>(std::map<char, fs::path>{{'A', folder.Path()}}, 'A'));
    run.state().parameters.settings.MonitorParam = "C";
    ChooseColorScheme(run.state().parameters.settings.MonitorParam, run.program.colours);
    run.console.Add(FKey(5));
    std::string row1;
    std::string row25;
    std::string notice;
    run.console.onPoll = [&](long poll) {
      // Poll 1 falls between F5 and F6, the one moment when the notice is on the screen.
      if (poll != 1) return;
      row1 = RowText(run.grid(), 1);
      row25 = RowText(run.grid(), 25, 1, 79);
      notice = AttributeRow(run.grid(), 25, {{0x07, '.'}, {0x70, 'n'}}).substr(0, 79);
      // The notice is drawn in 0x70, black on grey; the colours must be back at 7 on 0 afterwards,
      // or later output would come out inverted.
      EXPECT_EQ(run.grid().foreground, 7) << c.name;
      EXPECT_EQ(run.grid().background, 0) << c.name;
      EXPECT_FALSE(run.platform.Handling()) << c.name;
    };
    run.console.Add(FKey(6));
    EXPECT_NO_THROW(run.Run([&] {
      HelpScreens(run.program, run.state().parameters.FileDrivePrefix);
    })) << c.name;
    EXPECT_EQ(row1, Text(80, Mark(1))) << c.name << ": the screen before stays";
    // 22 blanks, the notice of 37 characters with a blank at either end, and 20 blanks make 79
    // columns. The inverted stretch checked below covers exactly those 37.
    EXPECT_EQ(row25, Text(22, ' ') + " Help screen F05.HLP cannot be shown " + Text(20, ' '))
        << c.name;
    EXPECT_EQ(notice, Text(22, '.') + Text(37, 'n') + Text(20, '.')) << c.name;
    EXPECT_EQ(RowText(run.grid(), 25), Text(80, Mark(6))) << c.name << ": F6 still works";
  }
}

TEST_F(HelpScreensTest, TwoBrokenScreensInARowAreBothReported) {
  WriteScreens(a);
  fs::remove(a.Path() / NameOf(5));
  fs::remove(a.Path() / NameOf(9));
  t.console.Add(FKey(5));
  t.console.Add(FKey(9));
  EXPECT_NO_THROW(Open());
  EXPECT_EQ(RowText(t.grid(), 25, 23, 37), " Help screen F09.HLP cannot be shown ");
  EXPECT_EQ(Shown(), Mark(1));
}

// The first check is passed by a file that merely opens, so the failure comes when screen 1 is
// loaded. By then the dialogue has been cleared, which leaves row 1 blank under the notice. Poll 0
// sees this before F2 is taken.
TEST_F(HelpScreensTest, AFirstFileThatOpensButCannotBeShownIsReportedToo) {
  WriteScreens(a);
  a.Write(NameOf(1), "not an image");
  t.console.Add(FKey(2));
  std::string row1;
  std::string row25;
  t.console.onPoll = [&](long poll) {
    if (poll != 0) return;
    row1 = RowText(t.grid(), 1);
    row25 = RowText(t.grid(), 25, 1, 79);
  };
  EXPECT_NO_THROW(Open());
  EXPECT_EQ(row1, Text(80, ' ')) << "the cleared screen";
  EXPECT_EQ(row25, Text(22, ' ') + " Help screen F01.HLP cannot be shown " + Text(20, ' '));
  EXPECT_EQ(Shown(), Mark(2));
}

}  // namespace
}  // namespace kestovar::testing
