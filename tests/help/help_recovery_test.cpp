/*
 * Runs HelpScreens when the first help file is not on the current drive, and follows the recovery
 * screen that asks for a drive letter. Keys are queued on a scripted console before the call;
 * afterwards the tests look at the screen grid, the drive prefix kept in the parameters and the
 * list of reads that RecordingDrives collected. That list is the main evidence of which drive was
 * tried, when and how often.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "help/help_screens.h"
#include "help_test_support.h"
#include "host/drives/host_drives.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"
#include "ui/screen_pos.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// The help files lie on drive B only, while A is the current drive, as during a pass.
class HelpRecoveryTest : public ::testing::Test {
 protected:
  // The colour scheme is chosen from MonitorParam, so that is set first. Each file fills its
  // screen with one letter, A for F01.HLP up to J for F10.HLP, so the grid tells which file was
  // shown. Drive A stays empty.
  HelpRecoveryTest() {
    t.state().parameters.settings.MonitorParam = "C";
    ChooseColorScheme(t.state().parameters.settings.MonitorParam, t.program.colours);
    SetBoxChars(t.program.box);
    for (int k = 1; k <= 10; ++k) {
      const std::string name = (k < 10 ? "F0" : "F") + std::to_string(k) + ".HLP";
      b.Write(name, FilledImage(Char('A' + k - 1), 0x10 + k));
    }
  }

  // The cast is unchecked and holds because t is built with a RecordingDrives below.
  RecordingDrives& drives() { return static_cast<RecordingDrives&>(*t.drives); }
  void Open() {
    t.Run([this] { HelpScreens(t.program, t.state().parameters.FileDrivePrefix); });
  }

  // Both folders are declared ahead of t because its initialiser uses their paths, and so they are
  // also removed after it.
  TempFolder a;
  TempFolder b;
  TestProgram t{std::make_unique<RecordingDrives>(std::make_unique<HostDrives>(
      std::map<char, fs::path>{{'A', a.Path()}, {'B', b.Path()}}, 'A'))};
};

TEST_F(HelpRecoveryTest, AMissingFirstFileShowsTheRecoveryScreen) {
  // F1 pressed on a dialogue drawn in yellow on blue: the screen is cleared in those colours.
  t.platform.SetColours(14, 1);
  t.platform.ClearScreen();
  PrintAt(t.platform, 10, 20, "Text of the dialogue that was showing");
  t.console.AddIdle(1);  // the field editor shows its cursor after a poll
  // Starts as true, so the check below also fails if the console is never polled.
  bool cursorShownAtFirstPoll = true;
  t.console.onPoll = [&](long poll) {
    if (poll == 0) cursorShownAtFirstPoll = t.grid().cursor.visible;
  };
  Open();

  const std::vector<std::string> frame = {
      "┌────────────────────────────────────────────┐",
      "│           Cannot Find HELP files           │",
      "│                                            │",
      "│         Enter Correct Drive Letter         │",
      "└────────────────────────────────────────────┘",
  };
  // One letter for each cell of the frame, translated through the legend; the dots are the yellow
  // on blue, 0x1E, left from clearing the screen.
  const std::vector<std::string> colours = {
      "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
      "F..........wwwwwwwwwwwwwwwwwwwwwwwww.........F",
      "F............................................F",
      "F.........wwwwwwwwwwwwwwwwwwwwwwwwwwwww......F",
      "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
  };
  const std::map<int, char> legend = {{0x1E, '.'}, {0x9F, 'F'}, {0x17, 'w'}, {0x1F, 'B'}};
  for (int i = 0; i < 5; ++i) {
    // The frame takes rows 9 to 13 and columns 17 to 62: 16 cells before it, 46 of its own and 18
    // after it make 80.
    const int row = 9 + i;
    EXPECT_EQ(RowText(t.grid(), row), Text(16, ' ') + Cp437(frame[i]) + Text(18, ' ')) << row;
    EXPECT_EQ(AttributeRow(t.grid(), row, legend), Text(16, '.') + colours[i] + Text(18, '.'))
        << row;
  }
  // The cells around the word hold NUL characters and not spaces, which look alike on a screen but
  // differ in the grid.
  EXPECT_EQ(RowText(t.grid(), 25), Text(36, '\0') + "ESCape" + Text(38, '\0'));
  EXPECT_EQ(AttributeRow(t.grid(), 25, legend), Text(36, '.') + "BBBwww" + Text(38, '.'));
  for (int row : {1, 8, 14, 24}) EXPECT_EQ(RowText(t.grid(), row), Text(80, ' ')) << row;
  EXPECT_FALSE(cursorShownAtFirstPoll) << "the cursor is hidden until the field shows it";
  EXPECT_TRUE(t.grid().cursor.visible);
  EXPECT_EQ(t.grid().cursor.row, 12);
  // The prompt ends at column 52, so the field starts after one blank.
  EXPECT_EQ(t.grid().cursor.column, 54);
  EXPECT_FALSE(t.platform.Handling());
}

TEST_F(HelpRecoveryTest, ADriveLetterIsTriedAgainAndKeptForEveryProgramFile) {
  t.console.AddText("b\r");
  std::string row25AtRetry;
  // Looks at row 25 while the file is being read, because the help screen later covers the
  // message. Only the first such read counts.
  drives().onRead = [&](const Text& name) {
    if (name == "B:F01.HLP" && row25AtRetry.empty()) row25AtRetry = RowText(t.grid(), 25, 1, 79);
  };
  Open();
  EXPECT_EQ(row25AtRetry, Text(29, ' ') + "Checking For HELP files" + Text(27, ' '));
  EXPECT_EQ(t.state().parameters.FileDrivePrefix, "B:")
      << "the parameter file moves to drive B too";
  // The file is read twice from drive B: once to see whether it is there, and once more to show
  // it.
  EXPECT_EQ(drives().reads, (std::vector<Text>{"F01.HLP", "B:F01.HLP", "B:F01.HLP"}));
  EXPECT_EQ(RowText(t.grid(), 1), Text(80, 'A')) << "screen 1 from drive B";
  EXPECT_EQ(RowText(t.grid(), 25), Text(80, 'A'));
}

TEST_F(HelpRecoveryTest, AWrongDriveLetterBringsTheScreenBack) {
  // No drive C is mapped, so the first answer fails and the same field takes the second.
  t.console.AddText("c\r");
  t.console.AddText("b\r");
  t.console.Add(ExtendedKey(60));
  Open();
  // The failed letter leaves no trace in later names: after C:F01.HLP the next read is B:F01.HLP,
  // and the last key then brings up the second screen from the same drive.
  EXPECT_EQ(drives().reads,
            (std::vector<Text>{"F01.HLP", "C:F01.HLP", "B:F01.HLP", "B:F01.HLP", "B:F02.HLP"}));
  EXPECT_EQ(t.state().parameters.FileDrivePrefix, "B:");
  EXPECT_EQ(RowText(t.grid(), 1), Text(80, 'B'));
}

TEST_F(HelpRecoveryTest, EscapeInTheDriveLetterFieldStartsANewPass) {
  t.console.Add("\x1b");
  // Called directly and not through Open, so the exception reaches EXPECT_THROW without passing
  // through Run.
  EXPECT_THROW(HelpScreens(t.program, t.state().parameters.FileDrivePrefix), RestartCycle);
  EXPECT_EQ(t.state().parameters.FileDrivePrefix, "");
  // Escape leaves the prefix as it was and causes no further read.
  EXPECT_EQ(drives().reads, (std::vector<Text>{"F01.HLP"}));
}

}  // namespace
}  // namespace kestovar::testing
