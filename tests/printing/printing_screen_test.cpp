/*
 * Runs label printing against a scripted machine and checks both the screen and what reaches the
 * printer port. Prepare fills the state the print job reads; Run then drives PrintLabels through
 * one job and its closing prompt, fed by keys queued on the console beforehand. Run returns once
 * those keys are used up, while a key that leaves the prompt surfaces as an exception. The
 * expected-row arrays count from 0, but GlyphRow and AttributeRow count from 1, so text[17] and
 * row 18 are the same line.
 */
#include <gtest/gtest.h>

#include "printing/print_labels.h"
#include "printing/printer_codes.h"
#include "support/screen_text.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {
namespace {

// The monitor and printer type parameters must be stored before the calls that derive colours and
// codes from them. Names fill NameTable from slot 1, so names = 2 gives F1 and F2 and leaves slot
// 0 untouched.
void Prepare(TestProgram& t, int names, const char* monitor = "C") {
  ProgramState& s = t.state();
  SetBoxChars(t.program.box);
  s.parameters.settings.MonitorParam = monitor;
  ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
  s.parameters.settings.PortParam = "LPT1";
  s.parameters.settings.PrinterTypeParam = "1";
  SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                  t.state().printer.codes);
  s.labelJob.LabelName = "Diskette Directory   ";
  s.labelJob.IncludeDate = true;
  for (int i = 1; i <= names; ++i) s.labelJob.NameTable[i] = "F" + std::to_string(i);
  s.labelJob.NameCount = names;
}

const std::string kTop = std::string(22, ' ') + "┌────────────────────────────────────┐";
const std::string kBottom = std::string(22, ' ') + "└────────────────────────────────────┘";
const std::string kPrompt = std::string(27, ' ') + "'R`eturn    'P`rint another";
const std::string kPlain(80, '.');

TEST(PrintingScreen, TheMessageAndTheClosingPromptOnAColourMonitor) {
  TestProgram t;
  Prepare(t, 14);
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  const std::string middle = std::string(22, ' ') + "│   Printing 14  Filenames to Label  │";
  const std::string text[25] = {"",      "", "", "", "",      "", "", "", "", "", "", kTop, middle,
                                kBottom, "", "", "", kPrompt, "", "", "", "", "", "", ""};
  const std::string frameColours =
      std::string(22, '.') + std::string(38, 'g') + std::string(20, '.');
  // The 31 'y' cells cover the whole message, inner spaces included: 1 + 3 + 31 + 2 + 1 makes the
  // frame's 38 columns. A count with fewer digits shortens the message and widens the right-hand
  // gap.
  const std::string middleColours =
      std::string(22, '.') + "g..." + std::string(31, 'y') + "..g" + std::string(20, '.');
  // The quote marks and the gap between the two choices share the text colour; only R (column 29)
  // and P (column 41) differ.
  const std::string promptColours = std::string(27, '.') + "yW" + std::string(11, 'y') + "W" +
                                    std::string(13, 'y') + std::string(26, '.');
  std::string colours[25];
  for (std::string& row : colours) row = kPlain;
  colours[11] = colours[13] = frameColours;
  colours[12] = middleColours;
  colours[17] = promptColours;

  const char* textRows[25];
  const char* colourRows[25];
  for (int i = 0; i < 25; ++i) {
    // These pointers borrow from the strings, so text and colours must stay unchanged until the
    // comparison is done.
    textRows[i] = text[i].c_str();
    colourRows[i] = colours[i].c_str();
  }
  EXPECT_EQ(
      CompareScreen(t.grid(), textRows, colourRows, {{7, '.'}, {10, 'g'}, {14, 'y'}, {15, 'W'}}),
      "");
}

TEST(PrintingScreen, OnAMonochromeMonitorOnlyTheKeyLettersStandOut) {
  TestProgram t;
  Prepare(t, 3, "M");
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  EXPECT_EQ(GlyphRow(t.grid(), 13),
            std::string(22, ' ') + "│   Printing 3  Filenames to Label   │");
  EXPECT_EQ(AttributeRow(t.grid(), 18, {{7, '.'}, {15, 'W'}}),
            std::string(28, '.') + "W" + std::string(11, '.') + "W" + std::string(39, '.'));
}

// How a run ended: by RestartCycle, by a plain return with the prompt still open, or by
// HelpOpened.
enum class Outcome { kRestart, kWaiting, kHelp };

TEST(ClosingPrompt, KeysAsATable) {
  const Text kUp = ExtendedKey(72);
  const struct {
    const char* what;
    std::vector<Text> keys;
    Outcome outcome;
    int jobs;
  } cases[] = {
      {"R", {"R"}, Outcome::kRestart, 1},
      {"r", {"r"}, Outcome::kRestart, 1},
      {"Enter", {"\r"}, Outcome::kRestart, 1},
      {"P", {"P"}, Outcome::kWaiting, 2},
      {"p twice, then r", {"p", "p", "r"}, Outcome::kRestart, 3},
      {"an arrow after an earlier Enter", {kUp}, Outcome::kWaiting, 1},
      {"other keys", {"a", "\x1b", "x", "1", ExtendedKey(60)}, Outcome::kWaiting, 1},
      {"F1", {ExtendedKey(59)}, Outcome::kHelp, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh program for each case keeps port opens and unread keys from carrying over into the
    // next count.
    TestProgram t;
    Prepare(t, 40);
    // A stale Enter code must not be taken for a new one: the arrow case expects the prompt to go
    // on waiting.
    t.program.keys.LastKeyCode = 13;  // Enter at the diskette prompt
    for (const Text& key : c.keys) t.console.Add(key);
    Outcome outcome = Outcome::kWaiting;
    try {
      t.Run([&] {
        PrintLabels(t.program, t.state().labelJob, t.state().printer,
                    t.state().parameters.settings.PortParam);
      });
    } catch (const RestartCycle&) {
      outcome = Outcome::kRestart;
    } catch (const HelpOpened&) {
      outcome = Outcome::kHelp;
    }
    EXPECT_EQ(outcome, c.outcome);
    // Forty names need two labels, so "p", "p", "r" makes three jobs and six opens.
    EXPECT_EQ(t.printers.opens[1], 2 * c.jobs) << "two labels a job";
    EXPECT_EQ(GlyphRow(t.grid(), 18), kPrompt);
  }
}

TEST(ClosingPrompt, AnIgnoredKeyWritesThePromptAgain) {
  TestProgram t;
  Prepare(t, 5);
  t.console.Add(ExtendedKey(80));
  // The first poll comes with the prompt already drawn. Blanking columns 1 to 79 there wipes it,
  // so the final check passes only if it is drawn again after the ignored key.
  t.console.onPoll = [&](long poll) {
    if (poll != 0) return;
    t.platform.SetCursor({.row = 18, .column = 1});
    t.platform.PrintBlanks(79);
  };
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  // One poll takes the arrow, the other finds no key left.
  EXPECT_EQ(t.console.polls, 2);
  EXPECT_EQ(GlyphRow(t.grid(), 18), kPrompt);
}

TEST(ClosingPrompt, PrintingAgainUsesTheDateAndCodesOfThatMoment) {
  TestProgram t;
  Prepare(t, 2);
  t.console.Add("P");
  // Date and printer type change after the first job has printed but before P is handled, so only
  // the second job can show them.
  t.console.onPoll = [&](long poll) {
    if (poll != 0) return;
    t.machine.date = {2001, 1, 5};
    t.state().parameters.settings.PrinterTypeParam = "2";
    SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                    t.state().printer.codes);
  };
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  const std::string& received = t.printers.received[1];
  const std::size_t firstEnd = received.find('\x1a');
  // Must stop here on failure: npos + 1 wraps to 0, and the searches below would then cover the
  // first job too.
  ASSERT_NE(firstEnd, std::string::npos);
  const std::size_t second = firstEnd + 1;
  EXPECT_NE(received.find("May 18,`87"), std::string::npos);
  EXPECT_EQ(received.find("May 18,`87", second), std::string::npos);
  EXPECT_NE(received.find("Jan 05,`01", second), std::string::npos);
  // ESC 3 with 8: on type 2, 8/144 inch, or 4 points.
  EXPECT_NE(received.find("\x1b\x33\x08", second), std::string::npos) << "type 2's head spacing";
  EXPECT_EQ(t.printers.opens[1], 2);
}

}  // namespace
}  // namespace kestovar::testing
