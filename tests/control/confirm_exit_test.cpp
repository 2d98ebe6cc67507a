/*
 * Feeds scripted keys to the exit confirmation and checks how it ends and what it leaves on the
 * screen. RunExit prepares the program, queues the keys and turns the exception that leaves
 * ConfirmExit into an Outcome. The caller owns the TestProgram, so the screen and state can still
 * be read after the run.
 */
#include "control/confirm_exit.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {
namespace {

enum class Outcome { kEnded, kRestart, kScriptEnded };

struct ExitRun {
  Outcome outcome;
  // Stays -1 unless ProgramEnd brings a status, so a 0 proves that the program really ended.
  int status = -1;
};

ExitRun RunExit(TestProgram& t, const std::vector<Text>& keys) {
  // ConfirmExit is called directly, so the frame characters and colours it draws with must be set
  // up first.
  SetBoxChars(t.program.box);
  t.state().parameters.settings.MonitorParam = "C";
  ChooseColorScheme(t.state().parameters.settings.MonitorParam, t.program.colours);
  for (const Text& key : keys) t.console.Add(key);
  try {
    ConfirmExit(t.program, t.state().CreditsMode);
  } catch (const ProgramEnd& end) {
    return {Outcome::kEnded, end.status};
  } catch (const RestartCycle&) {
    return {Outcome::kRestart};
  } catch (const ScriptEnded&) {
    return {Outcome::kScriptEnded};
  }
  return {Outcome::kScriptEnded};
}

TEST(ConfirmExit, KeySequences) {
  const Text kUp = ExtendedKey(72);
  const struct {
    const char* what;
    std::vector<Text> keys;
    Outcome outcome;
  } cases[] = {
      // The first key of each sequence opened the confirmation at the main menu.
      {"X X Enter", {"X", "\r"}, Outcome::kEnded},
      {"ESC ESC Enter", {"\x1b", "\r"}, Outcome::kEnded},
      {"x ESC Enter", {"\x1b", "\r"}, Outcome::kEnded},
      {"ESC x Enter", {"x", "\r"}, Outcome::kEnded},
      {"X Enter", {"\r"}, Outcome::kRestart},
      {"X then another letter", {"a"}, Outcome::kRestart},
      {"X X ESC", {"x", "\x1b"}, Outcome::kRestart},
      {"X X X", {"x", "x"}, Outcome::kRestart},
      {"X X arrow", {"x", kUp}, Outcome::kRestart},
  };
  for (const auto& c : cases) {
    // A fresh program for each case, so that unread keys and changed state cannot reach the next
    // one.
    TestProgram t;
    EXPECT_EQ(RunExit(t, c.keys).outcome, c.outcome) << c.what;
  }
}

TEST(ConfirmExit, TheBoxAndItsTexts) {
  TestProgram t;
  // With no keys the script ends at the first wait, which leaves the untouched box on the screen.
  RunExit(t, {});
  const ScreenGrid& g = t.grid();
  EXPECT_EQ(
      GlyphRow(g, 9), std::string(24, ' ') + "╔" + [] {
        std::string s;
        for (int i = 0; i < 29; ++i) s += "═";
        return s;
      }() + "╗");
  // The three parts must fill the 29 columns between the sides: 11 + 8 + 10 for the title row.
  const auto boxRow = [](int before, const std::string& text, int after) {
    return std::string(24, ' ') + "║" + std::string(before, ' ') + text + std::string(after, ' ') +
           "║";
  };
  EXPECT_EQ(GlyphRow(g, 12), boxRow(11, " e'X`it ", 10));
  EXPECT_EQ(GlyphRow(g, 15), boxRow(5, "Confirm  Selection ", 5));
  EXPECT_EQ(GlyphRow(g, 16), boxRow(4, " Press Same Key Again ", 3));
  // The left side is column 25, so 11 blanks fill columns 26 to 36 and the title starts at 37.
  EXPECT_EQ(g.At(12, 37).attribute, 0x70) << "reverse video";
  EXPECT_EQ(g.At(9, 25).attribute, 0x07);
  EXPECT_EQ(g.At(13, 25).character, 186);
  EXPECT_EQ(g.At(18, 40).character, 205);
}

TEST(ConfirmExit, TheSecondKeyShowsNowPressEnter) {
  TestProgram t;
  RunExit(t, {"x"});
  // The same 22 columns that held "Press Same Key Again", so nothing of the old prompt may remain.
  EXPECT_EQ(RowText(t.grid(), 16, 30, 22), "   Now Press ENTER    ");
  EXPECT_EQ(t.grid().At(16, 33).attribute, 0x07);
}

TEST(ConfirmExit, EndsWithTheClosingCreditsAndTheCursorAtTheStartOfRowTwo) {
  TestProgram t;
  const ExitRun run = RunExit(t, {"X", "\r"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(t.state().CreditsMode, "END");
  EXPECT_EQ(t.grid().cursor.row, 2);
  EXPECT_EQ(t.grid().cursor.column, 1);
  EXPECT_EQ(t.grid().At(13, 18).character, ' ') << "the closing credits leave the corner blank";
  EXPECT_EQ(t.grid().At(13, 62).character, 187);
  EXPECT_EQ(RowText(t.grid(), 24, 32, 17), std::string(17, ' ')) << "no Press any key box";
}

}  // namespace
}  // namespace kestovar::testing
