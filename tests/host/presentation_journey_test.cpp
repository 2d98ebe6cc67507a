#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/program_session.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The demo diskette in drive A and the shipped data on drive C, in a real terminal.
struct PresentationJourney : ::testing::Test {
  const std::filesystem::path demoDiskette = KESTOVAR_SOURCE_DIR "/data/demo-diskette";
  TempFolder driveC, printer;

  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
    CopyShippedData(driveC.Path());
  }
};

// A printer that takes its bytes only after two seconds: the printing screen is on the
// terminal while it waits, and the closing prompt only once it has taken them.
TEST_F(PresentationJourney, TheScreenShowsThePrintingWhileAPrinterIsSlow) {
  const std::filesystem::path done = printer / "done";
  ProgramSession program(
      {.driveA = demoDiskette,
       .driveC = driveC.Path(),
       .printerFile = printer / "unused",
       .printerTarget = "|sleep 2; cat >/dev/null; touch " + ShellQuoted(done.string())});
  program.ToDiskettePrompt(false);
  program.Press("Enter");
  const ScreenText printing = program.Await("Printing 40  Filenames to Label");
  EXPECT_FALSE(std::filesystem::exists(done)) << "shown only after the printer had finished";
  EXPECT_FALSE(printing.Contains("'R`eturn")) << printing.Text();
  program.Await("'R`eturn    'P`rint another");
  EXPECT_TRUE(std::filesystem::exists(done)) << "the closing prompt came before the print ended";
}

// A ready flag the printer never shows: the message on row 25 comes and goes.
TEST_F(PresentationJourney, PrinterNotReadyFlickersOnTheBottomRow) {
  driveC.Write("INITIAL2", "0 \r\n1\r\n223\r\nLPT1\r\nC\r\n\x1a");
  ProgramSession program({.driveA = demoDiskette,
                          .driveC = driveC.Path(),
                          .printerFile = printer / "lpt1.prn",
                          .moreOptions = "--port 379=95"});
  program.ToDiskettePrompt(false);
  program.Press("Enter");
  program.Await("Printer Not Ready. Flag=");
  bool message = false, blanks = false;
  const auto end = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < end && !(message && blanks)) {
    const ScreenText screen(program.Await("Printing"));
    const std::string row = screen.Row(25);
    if (row.find("Printer Not Ready. Flag= 95") != std::string::npos) message = true;
    if (row.find_first_not_of(' ') == std::string::npos) blanks = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
  }
  EXPECT_TRUE(message);
  EXPECT_TRUE(blanks) << "the blank phase never reached the terminal";
  program.Press("Escape");
  program.Await("'C`ontinue");
}

// Alt+X is a key of its own: the menu beeps at it and stays, where Esc and X once began.
TEST_F(PresentationJourney, AltXAtTheMainMenuBeepsAndTheMenuStays) {
  const std::filesystem::path output = printer / "terminal-output";
  ProgramSession program({demoDiskette, driveC.Path(), printer / "lpt1.prn"});
  program.Await("Press any key");
  program.Type("z");
  program.Await("'C`ontinue");
  program.RecordOutput(output);
  program.Press("M-x");
  const auto bells = [&] {
    const std::string bytes = ReadWholeFile(output);
    return std::count(bytes.begin(), bytes.end(), '\a');
  };
  const auto deadline = Clock::now() + ProgramSession::kPatience;
  while (bells() == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(bells(), 1);
  program.Press("Enter");
  const ScreenText next = program.Await("`Yes' or `No'");
  EXPECT_FALSE(next.Contains("Press Same Key Again"));
}

}  // namespace
}  // namespace kestovar::testing
