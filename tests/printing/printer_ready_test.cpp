/*
 * Checks the wait for a ready printer that comes before a label is printed. The tests script the
 * readings of the status ports and the keys, run PrintLabels, and look at the bytes sent, the
 * stored status and row 25, where the message flickers. The wait ends when the status meets the
 * flag or when the user gives up, which arrives as a RestartCycle exception.
 */
#include "printing/printer_ready.h"

#include <gtest/gtest.h>

#include "printing/print_labels.h"
#include "printing/printer_codes.h"
#include "support/label_stream.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {
namespace {

// Foreground 14 on background 0 gives the attribute 0 * 16 + 14.
constexpr int kYellowOnBlack = 14;

// Eight names for a type 4 printer, whose start sequences show whether the check passed.
void Prepare(TestProgram& t, int readyFlag) {
  ProgramState& s = t.state();
  SetBoxChars(t.program.box);
  s.parameters.settings.MonitorParam = "C";
  ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
  s.parameters.settings.PortParam = "LPT1";
  // Must be set before SetPrinterCodes, which reads it; type 4 is the one with start sequences.
  s.parameters.settings.PrinterTypeParam = "4";
  SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                  t.state().printer.codes);
  s.labelJob.LabelName = "Diskette Directory   ";
  s.labelJob.IncludeDate = false;
  s.printer.ReadyFlagValue = readyFlag;
  for (int i = 1; i <= 8; ++i) s.labelJob.NameTable[i] = "FILE" + std::to_string(i);
  s.labelJob.NameCount = 8;
}

// The stream expected for the names of Prepare; eight names fill two lines of four. The start
// sequences belong in it only if the check was switched on and passed.
std::string EightNameLabel(bool initSent) {
  JobLayout layout;
  for (int i = 1; i <= 8; ++i) layout.names.push_back("FILE" + std::to_string(i));
  layout.initSent = initSent;
  layout.labels = {"-N-N-----"};
  return ExpectedStream(BytesOfType(4), layout);
}

enum class Outcome { kPromptReached, kRestart };

struct Case {
  const char* what;
  int readyFlag;
  // The last reading holds for all later ones: the Esc case lists a single 223 but turns twice.
  std::vector<int> status;  // successive readings of port 379h; the others read FFh
  // An empty text stands for a poll that finds no key.
  std::vector<Text> keys;   // read while the message flickers
  Outcome outcome;
  bool printed;
  bool initSent;
};

TEST(PrinterReadiness, StatusAndKeysAsATable) {
  // 223 is DFh and has both bits of 144 (90h) set, yet it counts as not ready, so testing only the
  // bits of the flag would not do. In the cases that wait and then print, n keys go with n + 2
  // readings: the first check, one before each key, and the 144 that ends the wait.
  const Case cases[] = {
      {"check switched off", 0, {223}, {}, Outcome::kPromptReached, true, false},
      {"ready at once", 144, {144}, {}, Outcome::kPromptReached, true, true},
      {"ready after two turns",
       144,
       {223, 223, 223, 144},
       {"", ""},
       Outcome::kPromptReached,
       true,
       true},
      {"other keys are dropped",
       144,
       {223, 223, 223, 223, 144},
       {"a", ExtendedKey(59), "\r"},
       Outcome::kPromptReached,
       true,
       true},
      {"given up with Esc", 144, {223}, {"", "\x1b"}, Outcome::kRestart, false, false},
      {"given up with x", 144, {223}, {"x"}, Outcome::kRestart, false, false},
      {"given up with X", 144, {223}, {"q", "X"}, Outcome::kRestart, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    Prepare(t, c.readyFlag);
    t.machine.portSequence[0x379] = c.status;
    for (const Text& key : c.keys) t.console.Add(key);
    long pollsAtPrompt = -1;
    Outcome outcome = Outcome::kPromptReached;
    // If the wait is given up, RestartCycle leaves Run; otherwise Run returns at the closing
    // prompt.
    try {
      t.Run([&] {
        PrintLabels(t.program, t.state().labelJob, t.state().printer,
                    t.state().parameters.settings.PortParam);
      });
    } catch (const RestartCycle&) {
      outcome = Outcome::kRestart;
    }
    pollsAtPrompt = t.console.polls;
    EXPECT_EQ(outcome, c.outcome);
    const std::string& received = t.printers.received[1];
    if (c.printed) {
      EXPECT_EQ(received, EightNameLabel(c.initSent));
      // Every key of the wait was used up there, and the prompt polled once more.
      EXPECT_EQ(pollsAtPrompt, static_cast<long>(c.keys.size()) + 1);
    } else {
      // The port is opened before the check, so giving up still closes it and sends the end mark
      // 1Ah.
      EXPECT_EQ(received, "\x1a") << "only the end mark of the close";
      EXPECT_FALSE(t.platform.IsOpen(1));
    }
    // The status is read and stored even with the check switched off: flag 0 still leaves 223
    // here.
    EXPECT_EQ(t.state().printer.PrinterStatus, c.status.back() & 255);
  }
}

// The three readings are joined bit by bit with AND: D0h and B0h give 90h, and 9Fh leaves that
// unchanged. None of the ports alone equals the flag, so the label is printed only if all are
// combined.
TEST(PrinterReadiness, AllThreePortsAreCombined) {
  TestProgram t;
  Prepare(t, 0x90);
  t.machine.ports = {{0x379, 0xD0}, {0x3BD, 0xB0}, {0x279, 0x9F}};
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  EXPECT_EQ(t.state().printer.PrinterStatus, 0x90);
  EXPECT_EQ(t.printers.received[1], EightNameLabel(true));
  EXPECT_EQ(t.machine.portReads[0x3BD], 1);
  EXPECT_EQ(t.machine.portReads[0x279], 1);
}

TEST(PrinterReadiness, TheMessageFlickersOnRowTwentyFive) {
  TestProgram t;
  Prepare(t, 144);
  t.machine.portSequence[0x379] = {223, 223, 223, 144};
  t.console.AddIdle(2);
  std::vector<std::string> shown;
  std::vector<std::string> colours;
  // Called at every poll for a key, so the row is recorded as it stands while the program waits.
  t.console.onPoll = [&](long) {
    shown.push_back(RowText(t.grid(), 25, 25, 31));
    colours.push_back(AttributeRow(t.grid(), 25, {{7, 'w'}, {kYellowOnBlack, 'y'}}));
  };
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  // Two polls belong to the wait and the third to the closing prompt, so only the first two are
  // compared with the message.
  ASSERT_EQ(shown.size(), 3u);
  // The message takes 30 cells, columns 25 to 54; the 31st cell read is the code 0 that a cleared
  // row 25 holds.
  const std::string message = " Printer Not Ready. Flag= 223 " + std::string(1, '\0');
  EXPECT_EQ(shown[0], message);
  EXPECT_EQ(shown[1], message);
  // 24 cells before the message, 30 of it and 26 after it make up the 80 columns.
  EXPECT_EQ(colours[0], std::string(24, 'w') + std::string(30, 'y') + std::string(26, 'w'));
}

TEST(PrinterReadiness, TheRowIsRestoredInTheColoursOfItsCell) {
  TestProgram t;
  Prepare(t, 144);
  t.machine.portSequence[0x379] = {223, 223, 144};
  t.console.AddIdle(1);
  // A screen cleared in white on blue: that is what row 25 holds under the message.
  t.platform.SetColours(7, 1);
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  EXPECT_EQ(RowText(t.grid(), 25), std::string(80, '\0'));
  // White on blue is 1 * 16 + 7 = 17h. A cell left in the yellow of the message would break the
  // row of 'b'.
  EXPECT_EQ(AttributeRow(t.grid(), 25, {{0x17, 'b'}}), std::string(80, 'b'));
  EXPECT_EQ(t.printers.received[1], EightNameLabel(true));
}

}  // namespace
}  // namespace kestovar::testing
