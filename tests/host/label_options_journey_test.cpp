#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/program_session.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using Cell = std::pair<int, int>;  // row, column

// The box around the previews' lines on the main menu, as drawn: the track of the waiting
// marker.
std::map<Cell, char32_t> MenuBoxOutline() {
  std::map<Cell, char32_t> outline;
  const auto put = [&](int row, int column, char32_t glyph) { outline[{row, column}] = glyph; };
  const auto line = [&](int row, int from, int to) {
    for (int column = from; column <= to; ++column) put(row, column, U'─');
  };
  put(15, 14, U'┌');
  line(15, 15, 65);
  put(15, 66, U'┐');
  put(16, 14, U'│');
  put(16, 66, U'│');
  put(17, 14, U'└');
  line(17, 15, 23);
  put(17, 24, U'┐');
  put(17, 56, U'┌');
  line(17, 57, 65);
  put(17, 66, U'┘');
  put(18, 24, U'│');
  put(18, 56, U'│');
  put(19, 24, U'└');
  line(19, 25, 55);
  const std::u32string thanks = U"Thank You";
  for (int k = 0; k < static_cast<int>(thanks.size()); ++k) put(19, 36 + k, thanks[k]);
  put(19, 56, U'┘');
  return outline;
}

// The outline's cells in the order of one clockwise lap from the marker's start cell.
std::vector<Cell> ClockwiseLap() {
  const Cell corners[] = {{15, 66}, {17, 66}, {17, 56}, {19, 56}, {19, 24},
                          {17, 24}, {17, 14}, {15, 14}, {15, 39}};
  std::vector<Cell> lap = {{15, 40}};
  for (const Cell& corner : corners) {
    while (lap.back() != corner) {
      const auto [row, column] = lap.back();
      lap.push_back({row + (corner.first > row) - (corner.first < row),
                     column + (corner.second > column) - (corner.second < column)});
    }
  }
  return lap;
}

// How far along the lap the front of the gap stands.
int GapFront(const std::set<Cell>& gap) {
  const std::vector<Cell> lap = ClockwiseLap();
  for (std::size_t i = 0; i < lap.size(); ++i) {
    if (gap.contains(lap[i]) && !gap.contains(lap[(i + 1) % lap.size()])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The outline cells that do not show their own glyph: where the marker stands.
std::set<Cell> MarkerGap(const ScreenText& screen) {
  std::set<Cell> gap;
  for (const auto& [cell, glyph] : MenuBoxOutline()) {
    if (screen.Cell(cell.first, cell.second) != glyph) gap.insert(cell);
  }
  return gap;
}

// The marker shows as a gap of one or two blanked cells in the line (three for a moment while
// a step is drawn); everything else of the outline shows its glyphs.
bool IsMarkerGap(const ScreenText& screen, const std::set<Cell>& gap) {
  if (gap.empty() || gap.size() > 3) return false;
  for (const Cell& cell : gap) {
    if (screen.Cell(cell.first, cell.second) != U' ') return false;
  }
  return true;
}

bool ShowsMainMenu(const ScreenText& screen) {
  return screen.Contains("'C`ontinue      ESCape    'P`arameters") &&
         IsMarkerGap(screen, MarkerGap(screen));
}

// The label options in a real terminal: the main menu's marker, the keys of the field editor
// as the terminal sends them, ESC out of the field and a completed edit.
struct LabelOptionsJourney : ::testing::Test {
  TempFolder driveA, driveC, printer;

  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
    driveA.Write("README.TXT", "text");
    std::filesystem::copy_file(KESTOVAR_BINARY_DIR "/data/INITIAL2", driveC / "INITIAL2");
  }

  ProgramSession::Machine Machine() const {
    return {driveA.Path(), driveC.Path(), printer / "lpt1.prn"};
  }

  // From the main menu to the label name field, which shows the name given.
  static void OpenNameField(ProgramSession& program, const std::string& name) {
    program.Type("c");
    program.Await("`Yes' or `No'");
    program.Type("y");
    AwaitField(program, name, 29);
  }

  // The field on row 17, columns 29 to 49, with the cursor in the column given.
  static void AwaitField(ProgramSession& program, std::string text, int column) {
    text.resize(21, ' ');
    program.AwaitScreen(
        [&](const ScreenText& screen) {
          return screen.Cells(17, 29, 21) == text &&
                 program.Cursor() == TmuxServer::CursorCell{17, column};
        },
        "the name field \"" + text + "\" with the cursor in column " + std::to_string(column));
  }
};

TEST_F(LabelOptionsJourney, TheMarkerRunsAroundTheBoxAndNothingElseMoves) {
  ProgramSession program(Machine());
  program.Await("Press any key");
  program.Type("z");
  const ScreenText first = program.AwaitScreen(ShowsMainMenu, "the main menu with its marker");
  const std::set<Cell> firstGap = MarkerGap(first);
  const ScreenText later =
      program.AwaitScreen([&](const ScreenText& screen) { return MarkerGap(screen) != firstGap; },
                          "the marker a few cells on");

  const std::map<Cell, char32_t> outline = MenuBoxOutline();
  for (int row = 1; row <= ScreenText::kRows; ++row) {
    for (int column = 1; column <= ScreenText::kColumns; ++column) {
      if (outline.contains({row, column})) continue;
      EXPECT_EQ(first.Cell(row, column), later.Cell(row, column))
          << "row " << row << ", column " << column << " changed off the box:\n"
          << first.Text() << "\n"
          << later.Text();
    }
  }
  // Behind the marker the line shows its glyphs again.
  const std::set<Cell> laterGap = MarkerGap(later);
  EXPECT_TRUE(IsMarkerGap(later, laterGap)) << later.Text();
  const int lapLength = static_cast<int>(ClockwiseLap().size());
  const int travelled = (GapFront(laterGap) - GapFront(firstGap) + lapLength) % lapLength;
  EXPECT_TRUE(travelled > 0 && travelled < lapLength / 2)
      << "the marker went " << travelled << " cells clockwise:\n"
      << first.Text() << "\n"
      << later.Text();
}

TEST_F(LabelOptionsJourney, TheFieldEditorGetsTheTerminalsKeys) {
  ProgramSession program(Machine());
  program.Await("Press any key");
  program.Type("z");
  program.AwaitScreen(ShowsMainMenu, "the main menu");
  OpenNameField(program, "Diskette Directory");

  // Each step as the user does it, then the field and the cursor column it leaves.
  const struct {
    const char* keys;
    bool typed;  // characters rather than key names
    const char* field;
    int column;
  } steps[] = {
      {"C-End", false, "", 29},
      {"My Disk", true, "My Disk", 36},
      {"Left Left", false, "My Disk", 34},
      {"IC", false, "My Di sk", 34},
      {"Z", true, "My DiZsk", 35},
      {"DC", false, "My DiZk", 35},
      {"BSpace", false, "My DiZ", 34},  // blanks the cell under the cursor, then moves left
      {"C-Left", false, "My DiZ", 29},
      {"Left", false, "My DiZ", 29},
      {"W", true, "Wy DiZ", 30},
      {"C-Right", false, "Wy DiZ", 49},
      {"QR", true, "Wy DiZ              R", 49},
      {"Right", false, "Wy DiZ              R", 49},
      {"C-Left Right Right Right", false, "Wy DiZ              R", 32},
      {"C-End", false, "Wy ", 32},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    if (step.typed) {
      program.Type(step.keys);
    } else {
      program.Press(step.keys);
    }
    AwaitField(program, step.field, step.column);
  }

  // ESC abandons the edit and starts a new pass; the name is still the old one.
  program.Press("Escape");
  program.AwaitScreen(ShowsMainMenu, "the main menu after ESC in the field");
  OpenNameField(program, "Diskette Directory");

  program.Press("C-End");
  program.Type("My Disk");
  program.Press("Enter");
  const ScreenText prompt = program.Await("Install Target Diskette in Drive A");
  EXPECT_EQ(prompt.Cells(17, 12, 42), "with the name  ``My Disk               '' ")
      << prompt.Text();
  EXPECT_EQ(prompt.Cells(22, 13, 34), "Install Target Diskette in Drive A") << prompt.Text();
  EXPECT_EQ(prompt.Cells(23, 45, 22), ".....and Press any key") << prompt.Text();
}

// The terminal waits 1.5 s between looks at a screen that stays still; a cursor moved in
// answer to a key is a change and comes at the next frame, 40 ms on, not after that pause.
TEST_F(LabelOptionsJourney, ACursorMoveInTheFieldComesWithoutThePauseOfAStillScreen) {
  using Clock = std::chrono::steady_clock;
  ProgramSession program(Machine());
  program.Await("Press any key");
  program.Type("z");
  program.AwaitScreen(ShowsMainMenu, "the main menu");
  OpenNameField(program, "Diskette Directory");
  for (const auto& [keys, column] :
       {std::pair{"Right", 30}, {"Right", 31}, {"C-Right", 49}, {"Left", 48}, {"C-Left", 29}}) {
    SCOPED_TRACE(keys);
    // Long enough for the terminal to take the field for a still screen.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Clock::time_point pressed = Clock::now();
    program.Press(keys);
    while (program.Cursor() != TmuxServer::CursorCell{17, column} &&
           Clock::now() - pressed < std::chrono::seconds(3)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
    EXPECT_EQ(program.Cursor(), (TmuxServer::CursorCell{17, column}));
    EXPECT_LT(late.count(), 1000) << "the cursor came " << late.count() << " ms after the key";
  }
}

// "CY" pasted at the main menu chooses the label options and answers nothing more: the date
// question still waits, and N typed then answers it.
TEST_F(LabelOptionsJourney, APasteAtTheMainMenuLeavesTheDateQuestionUnanswered) {
  ProgramSession program(Machine());
  program.Await("Press any key");
  program.Type("z");
  program.AwaitScreen(ShowsMainMenu, "the main menu");
  program.Paste("CY");
  const ScreenText question = program.Await("`Yes' or `No'");
  EXPECT_EQ(question.Text().find("will include today's date"), std::string::npos)
      << question.Text();
  program.Type("n");
  const ScreenText answered = program.Await("will NOT print today's date");
  AwaitField(program, "Diskette Directory", 29);
  EXPECT_EQ(answered.Text().find("will include today's date"), std::string::npos)
      << answered.Text();
}

}  // namespace
}  // namespace kestovar::testing
