/*
 * Drives the label dialogue with scripted keys: the date question, then the name field, then the
 * diskette prompt. RunLabelOptions enters it through the main menu and reports the outcome, the
 * beeps, the stored options and two screen rows. A key list must answer the stages in that order;
 * when it runs short, the run ends as kScriptEnded at the stage still waiting. The help test calls
 * LabelOptions directly instead.
 */
#include "control/label_options.h"

#include <gtest/gtest.h>

#include "control/main_menu.h"
#include "support/screen_text.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {
namespace {

const Text kUp = ExtendedKey(72), kLeft = ExtendedKey(75), kCtrlLeft = ExtendedKey(115),
           kCtrlEnd = ExtendedKey(117);

enum class Outcome { kReturned, kRestart, kScriptEnded };

// Holds copies, because the TestProgram they are taken from is destroyed when RunLabelOptions
// returns.
struct LabelRun {
  Outcome outcome;
  int beeps;
  bool includeDate;
  Text labelName;
  std::string row15;
  std::string row17;
};

// The main menu's "C" followed by the given keys.
LabelRun RunLabelOptions(const std::vector<Text>& keys, bool includeDateBefore = false,
                         const Text& labelName = "Diskette Directory   ") {
  TestProgram t;
  ProgramState& s = t.state();
  SetBoxChars(t.program.box);
  s.labelJob.LabelName = labelName;
  s.labelJob.IncludeDate = includeDateBefore;
  s.parameters.settings.MonitorParam = "C";
  t.program.marker.text = " ";
  ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
  t.console.Add("\r");  // Enter at the main menu
  for (const Text& key : keys) t.console.Add(key);
  // Holds unless an exception replaces it: a plain return from MainMenu means that the whole
  // dialogue was completed.
  Outcome outcome = Outcome::kReturned;
  try {
    MainMenu(t.program, t.state());
  } catch (const RestartCycle&) {
    outcome = Outcome::kRestart;
  } catch (const ScriptEnded&) {
    outcome = Outcome::kScriptEnded;
  }
  return {outcome,
          t.console.beeps,
          s.labelJob.IncludeDate,
          s.labelJob.LabelName,
          GlyphRow(t.grid(), 15),
          GlyphRow(t.grid(), 17)};
}

const std::string kQuestion = "          Should the printed label include today's date ?";
const std::string kAnswerPrompt = "           `Yes' or `No'";

TEST(DateQuestion, KeysAsATable) {
  // A completed run needs an answer, Enter for the name and a key for the diskette prompt. In the
  // last case "a", "7" and the left arrow beep once each, 3 in all, before "n" is taken.
  const struct {
    const char* what;
    std::vector<Text> keys;
    Outcome outcome;
    int beeps;
    bool includeDate;
  } cases[] = {
      {"y", {"y", "\r", "a"}, Outcome::kReturned, 0, true},
      {"Y", {"Y", "\r", "a"}, Outcome::kReturned, 0, true},
      {"Enter", {"\r", "\r", "a"}, Outcome::kReturned, 0, true},
      {"n", {"n", "\r", "a"}, Outcome::kReturned, 0, false},
      {"ESC", {"\x1b"}, Outcome::kRestart, 0, false},
      {"an arrow after Enter is no Enter", {kUp}, Outcome::kScriptEnded, 1, false},
      {"three wrong keys", {"a", "7", kLeft, "n", "\r", "a"}, Outcome::kReturned, 3, false},
  };
  for (const auto& c : cases) {
    const LabelRun run = RunLabelOptions(c.keys);
    EXPECT_EQ(run.outcome, c.outcome) << c.what;
    EXPECT_EQ(run.beeps, c.beeps) << c.what;
    EXPECT_EQ(run.includeDate, c.includeDate) << c.what;
  }
}

TEST(DateQuestion, WrongKeysLeaveTheQuestionAndThePromptInPlace) {
  // None of these keys answers the question, so the script ends there and both rows show what the
  // wrong keys left behind.
  const LabelRun run = RunLabelOptions({"a", kUp, "9"});
  EXPECT_EQ(run.row15, kQuestion);
  EXPECT_EQ(run.row17, kAnswerPrompt);
}

TEST(DateQuestion, AnAbandonedDialogueKeepsTheAnswerGiven) {
  // The flag starts false and ESC comes at the name field, so a true value shows that the answer
  // is stored at once, not when the dialogue completes.
  const LabelRun run = RunLabelOptions({"y", "\x1b"}, false);
  EXPECT_EQ(run.outcome, Outcome::kRestart);
  EXPECT_TRUE(run.includeDate);
  EXPECT_EQ(run.labelName, "Diskette Directory   ");
}

TEST(LabelNameField, EditsAsATable) {
  // The name keeps its width of 21 characters: "Work" is followed by 17 blanks. Typing replaces
  // characters in place, so "d" takes the place of "D" and the rest does not shift.
  const struct {
    const char* what;
    std::vector<Text> keys;
    Text name;
  } cases[] = {
      {"unchanged", {"\r"}, "Diskette Directory   "},
      {"cleared", {kCtrlEnd, "\r"}, Text(21, ' ')},
      {"typed over", {kCtrlEnd, "W", "o", "r", "k", "\r"}, "Work                 "},
      {"typed into the middle", {kCtrlLeft, "d", "\r"}, "diskette Directory   "},
  };
  for (const auto& c : cases) {
    // Answers the date question, so that the case's own keys start in the name field.
    std::vector<Text> keys = {"n"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    keys.push_back("a");  // the diskette prompt
    const LabelRun run = RunLabelOptions(keys);
    EXPECT_EQ(run.outcome, Outcome::kReturned) << c.what;
    EXPECT_EQ(run.labelName, c.name) << c.what;
  }
}

TEST(LabelNameField, EscKeepsThePreviousName) {
  // The typed "Z" must be dropped: ESC leaves the stored name as it was before the edit.
  const LabelRun run = RunLabelOptions({"n", "Z", "\x1b"}, false, "Old Name             ");
  EXPECT_EQ(run.outcome, Outcome::kRestart);
  EXPECT_EQ(run.labelName, "Old Name             ");
}

TEST(DiskettePrompt, XOrEscAbandonAnyOtherKeyGoesOn) {
  const struct {
    Text key;
    Outcome outcome;
  } cases[] = {{"x", Outcome::kRestart},   {"X", Outcome::kRestart},  {"\x1b", Outcome::kRestart},
               {"\r", Outcome::kReturned}, {"a", Outcome::kReturned}, {"7", Outcome::kReturned},
               {kUp, Outcome::kReturned}};
  for (const auto& c : cases) {
    const LabelRun run = RunLabelOptions({"y", "\r", c.key});
    // Shows the key's last byte as a number, since ESC and Enter have no visible character.
    EXPECT_EQ(run.outcome, c.outcome) << static_cast<int>(c.key.back());
    EXPECT_EQ(run.labelName, "Diskette Directory   ") << "the edit was completed";
  }
}

TEST(DiskettePrompt, FOneOpensTheHelp) {
  TestProgram t;
  SetBoxChars(t.program.box);
  t.state().labelJob.LabelName = "Diskette Directory   ";
  for (const Text& key : {Text("y"), Text("\r"), ExtendedKey(59)}) t.console.Add(key);
  // Called without the main menu, so the keys have no leading Enter, and HelpOpened reaches the
  // test itself; RunLabelOptions has no handler for it.
  EXPECT_THROW(LabelOptions(t.program, t.state().labelJob), HelpOpened);
}

}  // namespace
}  // namespace kestovar::testing
