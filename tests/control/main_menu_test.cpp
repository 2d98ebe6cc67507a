/*
 * Runs MainMenu against a scripted console and judges it by what is left on the screen grid and in
 * the program state. Prepare must come first, because it sets the monitor type and the colours
 * that the drawing uses. The queued keys are then taken in order, and Run comes back when the menu
 * waits with none left, so the grid shows the screen on which the program stopped.
 */
#include "control/main_menu.h"

#include <gtest/gtest.h>

#include "control/start_up.h"
#include "main_menu_reference.h"
#include "support/screen_text.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {
namespace {

// Screen attribute bytes mapped to the letters used in the reference colour rows. The high digit
// is the background and the low digit the foreground: 0x1E is foreground 14 on background 1,
// written as y.
const std::map<int, char> kColourLegend = {{0x17, 'b'}, {0x1A, 'g'}, {0x1E, 'y'}, {0x1F, 'W'},
                                           {0x13, 'c'}, {0x07, 'k'}, {0x14, 'r'}};
const std::map<int, char> kMonochromeLegend = {{0x07, 'k'}, {0x0F, 'W'}, {0x00, 'z'}};

// MonitorParam has to be set before ChooseColorScheme reads it, and SetColours must follow because
// it takes its two values from the scheme just chosen.
void Prepare(TestProgram& t, const char* monitor) {
  ProgramState& s = t.state();
  SetStartUpConstants(t.program, s);
  s.parameters.settings.MonitorParam = monitor;
  t.program.marker.text = " ";
  ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
  t.platform.SetColours(t.program.colours.white, t.program.colours.black);
}

class MainMenuTest : public ::testing::Test {
 protected:
  // The member hides the free function of the same name, so the call needs the qualifier to reach
  // it.
  void Prepare(const char* monitor) { testing::Prepare(t, monitor); }
  void Keys(std::initializer_list<Text> keys) {
    for (const Text& k : keys) t.console.Add(k);
  }
  TestProgram t;
};

TEST_F(MainMenuTest, ColourScreen) {
  Prepare("C");
  t.Run([&] { MainMenu(t.program, t.state()); });
  EXPECT_EQ(CompareScreen(t.grid(), kMainMenuText, kMainMenuColourAttributes, kColourLegend), "");
  EXPECT_EQ(t.grid().At(25, 1).character, 0) << "row 25 keeps the cleared code 0";
}

TEST_F(MainMenuTest, MonochromeScreen) {
  Prepare("M");
  t.Run([&] { MainMenu(t.program, t.state()); });
  EXPECT_EQ(
      CompareScreen(t.grid(), kMainMenuText, kMainMenuMonochromeAttributes, kMonochromeLegend), "");
}

TEST_F(MainMenuTest, TheMarkerRunsAroundTheOutlineWhileTheMenuWaits) {
  Prepare("C");
  // The sum is 112, one idle for each outline cell, so a change to the outline's size must be
  // carried into it.
  constexpr int kOutlineCells = 53 + 2 + 2 * 11 + 2 + 33;  // rows 15 to 19
  t.console.AddIdle(kOutlineCells);
  t.Run([&] { MainMenu(t.program, t.state()); });
  EXPECT_EQ(t.program.marker.currentRow, 15);
  EXPECT_EQ(t.program.marker.currentColumn, 40);
  EXPECT_EQ(t.console.beeps, 0) << "the outline holds no double corner";
}

TEST_F(MainMenuTest, OtherKeysBeepOncePerPressAndLeaveTheScreen) {
  Prepare("C");
  Keys({"A", "5", ExtendedKey(72), ExtendedKey(60), "\t"});
  t.Run([&] { MainMenu(t.program, t.state()); });
  EXPECT_EQ(t.console.beeps, 5);
  // Screen rows count from 1 and the reference array from 0, so row 3 is compared with element 2.
  EXPECT_EQ(GlyphRow(t.grid(), 3), kMainMenuText[2]);
}

// Where each key leads, seen by the screen that dialogue draws first.
TEST_F(MainMenuTest, KeyTable) {
  const struct {
    Text key;
    int row;
    const char* shows;
  } cases[] = {{"C", 15, "Should the printed label include today's date ?"},
               {"c", 15, "Should the printed label include today's date ?"},
               {"\r", 15, "Should the printed label include today's date ?"},
               {"p", 2, "Program Parameters"},
               {"P", 2, "Program Parameters"},
               {"q", 7, "Program Previews"},
               {"V", 7, "Program Previews"},
               {"m", 7, "Program Previews"},
               {"x", 16, " Press Same Key Again "},
               {"\x1b", 16, " Press Same Key Again "}};
  for (const auto& c : cases) {
    // A new program for each key, since the previous key has already led its own program into
    // another dialogue.
    TestProgram fresh;
    testing::Prepare(fresh, "C");
    fresh.console.Add(c.key);
    fresh.Run([&] { MainMenu(fresh.program, fresh.state()); });
    EXPECT_NE(GlyphRow(fresh.grid(), c.row).find(c.shows), std::string::npos)
        << "key " << static_cast<int>(c.key[0]) << " row " << c.row << ": "
        << GlyphRow(fresh.grid(), c.row);
    EXPECT_EQ(fresh.console.beeps, 0);
  }
}

TEST_F(MainMenuTest, FOneOpensTheHelp) {
  Prepare("C");
  Keys({ExtendedKey(59)});
  EXPECT_THROW(MainMenu(t.program, t.state()), HelpOpened);
}

TEST_F(MainMenuTest, LabelOptionsAfterYes) {
  Prepare("C");
  Keys({"C", "y", "\r"});
  t.Run([&] { MainMenu(t.program, t.state()); });
  EXPECT_EQ(
      CompareScreen(t.grid(), kLabelOptionsYText, kLabelOptionsYColourAttributes, kColourLegend),
      "");
  EXPECT_TRUE(t.state().labelJob.IncludeDate);
  EXPECT_EQ(t.state().labelJob.LabelName, "Diskette Directory   ");
}

TEST_F(MainMenuTest, LabelOptionsAfterYesOnMonochrome) {
  Prepare("M");
  Keys({"C", "Y", "\r"});
  t.Run([&] { MainMenu(t.program, t.state()); });
  EXPECT_EQ(CompareScreen(t.grid(), kLabelOptionsYText, kLabelOptionsYMonochromeAttributes,
                          kMonochromeLegend),
            "");
}

TEST_F(MainMenuTest, LabelOptionsAfterNo) {
  Prepare("C");
  // Starts from true so that the final check proves that the answer n cleared the flag.
  t.state().labelJob.IncludeDate = true;
  Keys({"C", "n", "\r"});
  t.Run([&] { MainMenu(t.program, t.state()); });
  EXPECT_EQ(
      CompareScreen(t.grid(), kLabelOptionsNText, kLabelOptionsNColourAttributes, kColourLegend),
      "");
  EXPECT_FALSE(t.state().labelJob.IncludeDate);
}

}  // namespace
}  // namespace kestovar::testing
