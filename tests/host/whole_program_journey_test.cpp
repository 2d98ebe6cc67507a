#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/label_stream.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

// The 25 rows of a help screen source, as the screen shows them.
std::vector<std::string> HelpScreenRows(const std::string& source) {
  std::ifstream in(std::filesystem::path(KESTOVAR_SOURCE_DIR "/data/help") / source);
  std::vector<std::string> rows;
  std::string line;
  bool inScreen = false;
  while (std::getline(in, line) && static_cast<int>(rows.size()) < ScreenText::kRows) {
    if (inScreen) {
      line.erase(line.find_last_not_of(' ') + 1);
      rows.push_back(line);
    }
    if (line == "[screen]") inScreen = true;
  }
  if (static_cast<int>(rows.size()) != ScreenText::kRows) {
    throw std::runtime_error(source + " has no screen of 25 rows");
  }
  return rows;
}

bool Shows(const ScreenText& screen, const std::vector<std::string>& rows) {
  for (int row = 1; row <= ScreenText::kRows; ++row) {
    if (screen.Row(row) != rows[row - 1]) return false;
  }
  return true;
}

// Drive A without the parameter file and the help files; drive C, current at start, with both.
struct WholeProgramJourney : ::testing::Test {
  TempFolder driveA, driveC, printer;

  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
    driveA.Write("README.TXT", "text");
    driveA.Write("LETTER01.DOC", "text");
    driveA.Write("NOTES", "text");
    CopyShippedData(driveC.Path());
    // A margin of 3, printer type 1, no readiness test, LPT1, colour.
    driveC.Write("INITIAL2", std::string("3\r\n1\r\n0\r\nLPT1\r\nC\r\n\x1a"));
  }

  ProgramSession::Machine Machine() const {
    return {driveA.Path(), driveC.Path(), printer / "lpt1.prn"};
  }
};

TEST_F(WholeProgramJourney, SavesTheParametersWhereAskedAndUsesThemNextTime) {
  {
    ProgramSession program(Machine());
    program.Await("Press any key");
    program.Type("z");
    program.Await("'C`ontinue");
    program.Type("p");
    program.Await("Program Parameters");
    program.Press("Down");
    program.Type("2");
    program.AwaitScreen([](const ScreenText& s) { return s.Cell(8, 65) == U'2'; },
                        "the printer type 2");
    program.Type("x");
    program.Await("'S`et/Save new Values");
    program.Type("s");

    // During a pass the current drive is A, which holds no parameter file.
    const ScreenText recovery = program.Await("Cannot Find INITIAL2 file");
    EXPECT_EQ(recovery.Cells(12, 27, 26), "Enter Correct Drive Letter") << recovery.Text();
    program.Type("c");
    program.AwaitScreen([](const ScreenText& s) { return s.Cell(12, 54) == U'C'; },
                        "the drive letter in capitals");
    program.Press("Enter");
    program.Await("'C`ontinue");

    const std::string saved = ReadWholeFile(driveC / "INITIAL2");
    EXPECT_EQ(saved.size(), 128u);
    EXPECT_EQ(saved.substr(0, 22), std::string("3 \r\n2\r\n0  \r\nLPT1\r\nC\r\n\x1a"));
    EXPECT_FALSE(std::filesystem::exists(driveA / "INITIAL2"));

    program.Leave();
    EXPECT_EQ(program.AwaitExit(), 0);
  }

  // The printer's file named from its folder, so that the line under the credits holds it whole
  // however long the temporary folder's name is.
  ProgramSession::Machine machine = Machine();
  machine.printerFile = "lpt1.prn";
  machine.shellPrefix = "cd " + ShellQuoted(printer.Path().string()) + " && ";
  ProgramSession program(machine);
  program.RunLabelJob();

  // Printed with the saved type 2 and margin 3.
  JobLayout job;
  job.names = {"LETTER01.DOC", "NOTES", "README.TXT"};
  job.tab = 3;
  job.date = true;
  job.labels = {"-N-------"};
  const std::string printed = ReadWholeFile(printer / "lpt1.prn");
  EXPECT_EQ(printed, ExpectedStream(BytesOfType(2), job));
  EXPECT_EQ(PaperFeedPerLabel(printed), std::vector<int>{144});
  program.Type("r");

  // The help files are on C, not on the current drive A.
  program.Await("'C`ontinue");
  program.Press("F1");
  program.Await(" Cannot Find HELP files  ");
  program.Type("c");
  program.Press("Enter");
  const std::vector<std::string> first = HelpScreenRows("F01.txt");
  program.AwaitScreen([&](const ScreenText& s) { return Shows(s, first); }, "help screen 1");
  program.Press("F10");
  const std::vector<std::string> tenth = HelpScreenRows("F10.txt");
  program.AwaitScreen([&](const ScreenText& s) { return Shows(s, tenth); }, "help screen 10");
  program.Press("Escape");

  program.Leave();
  EXPECT_EQ(program.AwaitExit(), 0);
  // The closing credits: the frame with its top-left corner blanked by the marker's start,
  // and no key prompt below it.
  const ScreenText last = program.Await("Your Complimentary Copy of");
  std::string edge;
  for (int k = 0; k < 43; ++k) edge += "═";
  EXPECT_EQ(last.Cells(13, 18, 45), " " + edge + "╗") << last.Text();
  EXPECT_EQ(last.Cells(21, 18, 45), "╚" + edge + "╝") << last.Text();
  // Under it, where the label went, and the cursor on the line after, for the shell.
  EXPECT_EQ(last.Row(22), "kestovar: 1 label to LPT1 (lpt1.prn)") << last.Text();
  for (int row = 23; row <= ScreenText::kRows; ++row) EXPECT_EQ(last.Row(row), "") << last.Text();
  EXPECT_EQ(program.Cursor(), (TmuxServer::CursorCell{23, 1}));
}

}  // namespace
}  // namespace kestovar::testing
