#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
  const auto end = Clock::now() + ProgramSession::kPatience;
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

// From the main menu: drive A, current during a pass, has no help files; they are on C.
ScreenText OpenHelp(ProgramSession& program) {
  program.Press("F1");
  program.Await("Cannot Find HELP files");
  program.Type("c");
  program.Press("Enter");
  return program.Await("KESTOVAR  HELP  INDEX");
}

// The credits stay on the terminal; under them a line says where the labels went, and the
// shell's prompt comes on the line after, not over the credits. A C1 control in the file's
// name (U+009B is a whole control sequence introducer) shows as "?" there.
TEST_F(PresentationJourney, TheEndSaysWhereTheLabelsWentAndLeavesTheShellALineBelow) {
  const struct {
    bool printed;
    std::string file;
    std::string line;  // row 22
  } runs[] = {{false, "lpt1.prn", ""},
              {true, "lpt1.prn", "kestovar: 2 labels to LPT1 (~/labels/lpt1.prn)"},
              {true,
               "a\xc2\x9b"
               "2J.prn",
               "kestovar: 2 labels to LPT1 (~/labels/a?2J.prn)"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.printed ? "after a label job to " + run.line : "without one");
    TempFolder home;
    std::filesystem::create_directory(home / "labels");
    ProgramSession program(
        {.driveA = demoDiskette,
         .driveC = driveC.Path(),
         .printerFile = home / "labels" / run.file,
         .shellPrefix = "export HOME=" + ShellQuoted(home.Path().string()) + "; "});
    if (run.printed) {
      program.RunLabelJob();
      program.Type("r");
    } else {
      program.Await("Press any key");
      program.Type("z");
    }
    program.Leave();
    EXPECT_EQ(program.AwaitExit(), 0);
    const ScreenText last = program.Await("Your Complimentary Copy of");
    EXPECT_EQ(last.Cells(21, 18, 1), "╚") << last.Text();
    EXPECT_EQ(last.Row(22), run.line) << last.Text();
    const int prompt = run.printed ? 23 : 22;
    for (int row = prompt; row <= ScreenText::kRows; ++row) EXPECT_EQ(last.Row(row), "");
    EXPECT_EQ(program.Cursor(), (TmuxServer::CursorCell{prompt, 1}));
  }
}

// Whether any SGR sequence of the capture sets a colour (30 to 49, 90 to 107; 39 and 49 are
// the terminal's own).
bool SetsAColour(const std::string& capture) {
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto match = std::sregex_iterator(capture.begin(), capture.end(), sgr);
       match != std::sregex_iterator(); ++match) {
    std::istringstream parameters((*match)[1].str());
    for (std::string number; std::getline(parameters, number, ';');) {
      if (number.empty()) continue;
      const int value = std::stoi(number);
      if (value == 39 || value == 49) continue;
      if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) return true;
    }
  }
  return false;
}

// NO_COLOR, set to anything, takes the colour away, although the parameter file says colour;
// set to nothing, it asks for nothing.
TEST_F(PresentationJourney, NoColourShowsTheProgramWithoutColour) {
  const std::string parameters = ReadWholeFile(driveC / "INITIAL2");
  ASSERT_NE(parameters.find("LPT1\r\nC\r\n"), std::string::npos) << "not the colour monitor";
  const struct {
    const char* prefix;
    bool colour;
  } runs[] = {{"export NO_COLOR=1; ", false}, {"export NO_COLOR=; ", true}, {"", true}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.prefix);
    ProgramSession program({.driveA = demoDiskette,
                            .driveC = driveC.Path(),
                            .printerFile = printer / "lpt1.prn",
                            .shellPrefix = std::string("unset NO_COLOR; ") + run.prefix});
    program.Await("Press any key");
    program.Type("z");
    program.Await("'C`ontinue");
    const std::string menu = program.CaptureWithAttributes();
    EXPECT_EQ(SetsAColour(menu), run.colour) << menu;
    if (!run.colour) {
      // The help screens keep their own colours in their files: they lose them too.
      OpenHelp(program);
      EXPECT_FALSE(SetsAColour(program.CaptureWithAttributes()));
    }
  }
  EXPECT_EQ(ReadWholeFile(driveC / "INITIAL2"), parameters) << "the choice of colour was saved";
}

// A row of a capture with the cells between SO and SI (the terminal's line-drawing set, which
// may stay on from one row to the next) as the box characters the VT100 set has for them;
// attributes dropped.
std::string RowAsDrawn(const std::string& capture, int row) {
  static const std::map<char, std::string> vt100 = {{'q', "─"}, {'x', "│"}, {'l', "┌"}, {'k', "┐"},
                                                    {'m', "└"}, {'j', "┘"}, {'t', "├"}, {'u', "┤"},
                                                    {'w', "┬"}, {'v', "┴"}, {'n', "┼"}};
  std::istringstream lines(std::regex_replace(capture, std::regex("\x1b\\[[0-9;]*m"), ""));
  bool lineDrawing = false;
  std::string drawn;
  std::string line;
  for (int k = 1; k <= row && std::getline(lines, line); ++k) {
    drawn.clear();
    for (const char c : line) {
      if (c == '\x0e' || c == '\x0f') {
        lineDrawing = c == '\x0e';
      } else if (lineDrawing && vt100.contains(c)) {
        drawn += vt100.at(c);
      } else {
        drawn += c;
      }
    }
  }
  return drawn.substr(0, drawn.find_last_not_of(' ') + 1);
}

// In a Latin-1 locale the frames go out in the terminal's line-drawing set, double lines as
// single ones, instead of rows of "?".
TEST_F(PresentationJourney, FramesInALatin1LocaleUseTheTerminalsLineDrawing) {
  TempFolder locales;
  const std::string made =
      CommandOutput("localedef -i en_US -f ISO-8859-1 " +
                    ShellQuoted((locales / "en_US.ISO-8859-1").string()) + " 2>&1");
  if (!std::filesystem::exists(locales / "en_US.ISO-8859-1")) {
    GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale: " << made;
  }
  ProgramSession program({.driveA = demoDiskette,
                          .driveC = driveC.Path(),
                          .printerFile = printer / "lpt1.prn",
                          .shellPrefix = "export LOCPATH=" + ShellQuoted(locales.Path().string()) +
                                         " LC_ALL=en_US.ISO-8859-1; "});
  const ScreenText credits = program.Await("Press any key");
  EXPECT_FALSE(credits.Contains("?")) << credits.Text();
  std::string single, doubled;
  for (int k = 0; k < 60; ++k) single += "─";
  for (int k = 0; k < 43; ++k) doubled += "─";
  const std::string drawn = program.CaptureWithAttributes();
  EXPECT_EQ(RowAsDrawn(drawn, 10), "         ┌" + single + "┐") << drawn;
  EXPECT_TRUE(RowAsDrawn(drawn, 11).starts_with("         │ Copy it")) << drawn;
  EXPECT_EQ(RowAsDrawn(drawn, 21), "                 └" + doubled + "┘") << drawn;

  program.Type("z");
  program.Await("'C`ontinue");
  const ScreenText help = OpenHelp(program);
  EXPECT_FALSE(help.Contains("?")) << help.Text();
  const std::string helpDrawn = program.CaptureWithAttributes();
  EXPECT_TRUE(RowAsDrawn(helpDrawn, 1).starts_with("┌──────")) << helpDrawn;
  EXPECT_TRUE(RowAsDrawn(helpDrawn, 2).starts_with("│ ")) << helpDrawn;
}

// Where neither a Latin-1 locale nor the terminal's line-drawing set has arrows (xterm's set
// and the VT100's lack them), the help screens show the nearest plain characters.
TEST_F(PresentationJourney, ArrowsInALatin1LocaleShowAsPlainCharacters) {
  TempFolder locales;
  const std::string made =
      CommandOutput("localedef -i en_US -f ISO-8859-1 " +
                    ShellQuoted((locales / "en_US.ISO-8859-1").string()) + " 2>&1");
  if (!std::filesystem::exists(locales / "en_US.ISO-8859-1")) {
    GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale: " << made;
  }
  for (const std::string terminal : {"xterm-256color", "vt100"}) {
    ProgramSession program(
        {.driveA = demoDiskette,
         .driveC = driveC.Path(),
         .printerFile = printer / "lpt1.prn",
         .shellPrefix = "export LOCPATH=" + ShellQuoted(locales.Path().string()) +
                        " LC_ALL=en_US.ISO-8859-1 TERM=" + terminal + "; "});
    program.Await("Press any key");
    program.Type("z");
    program.Await("'C`ontinue");
    OpenHelp(program);
    program.Press("F4");
    const ScreenText keys = program.Await("one cell left or right");
    EXPECT_TRUE(keys.Contains("<   >           one cell left or right")) << terminal << keys.Text();
    EXPECT_TRUE(keys.Contains("Ctrl <          to the first cell")) << terminal << keys.Text();
    program.Press("F5");
    const ScreenText parameters = program.Await("select a setting");
    EXPECT_TRUE(parameters.Contains("^   v  select a setting")) << terminal << parameters.Text();
  }
}

}  // namespace
}  // namespace kestovar::testing
