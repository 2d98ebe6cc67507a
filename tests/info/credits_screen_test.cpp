/*
 * Runs CreditsScreen against a scripted console and compares the grid it leaves with reference
 * texts and attribute rows, for a colour and a monochrome monitor. Prepare sets the monitor, the
 * mode and row 1, and then a test queues idle polls and keys before the call. With an empty script
 * the opening form can't return by itself, so those tests wrap the call in Run, which ends it at
 * the first poll. The console's poll hook and its counts of polls, beeps and unread keys show how
 * the waiting marker moves and what the wait consumes.
 */
#include "info/credits_screen.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "credits_reference.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/screen_pos.h"

namespace kestovar::testing {
namespace {

// Each letter stands for one attribute in the reference rows, with the background in the high four
// bits: 0x1E, yellow on blue, is 'y', while 0x0E, yellow on black, is 'Y'.
const std::map<int, char> kColourLegend = {{0x17, 'b'}, {0x0E, 'Y'}, {0x07, 'k'}, {0x1C, 'r'},
                                           {0x1A, 'g'}, {0x1F, 'W'}, {0x1E, 'y'}};
const std::map<int, char> kMonochromeLegend = {{0x07, 'k'}, {0x0F, 'W'}};

constexpr const char* kVersionLine = "Ver 1.16 `KESTOVAR' 05/18/87";
// Two sides of 45 cells (columns 18 to 62) and two of 7 (rows 14 to 20, the corners being counted
// already) make a lap of 104 steps.
constexpr int kFrameCells = 2 * 45 + 2 * 7;

// The param goes into MonitorParam and also names the test instance. The tables are pointed to,
// not owned, so they must outlive the tests.
struct Monitor {
  const char* param;
  const char* const* attributes;
  const std::map<int, char>* legend;
  int frameAttribute;
};
// GoogleTest finds this by argument-dependent lookup and prints "C" or "M" for a failing parameter
// instead of its raw bytes.
void PrintTo(const Monitor& monitor, std::ostream* os) { *os << monitor.param; }

const Monitor kColour{"C", kCreditsColourAttributes, &kColourLegend, 0x1F};
const Monitor kMonochrome{"M", kCreditsMonochromeAttributes, &kMonochromeLegend, 0x0F};

// The screen as the program leaves it before the credits: row 1 holds the given text.
void Prepare(TestProgram& t, const Monitor& monitor, const char* rowOne, const char* mode = "") {
  ProgramState& s = t.state();
  s.parameters.settings.MonitorParam = monitor.param;
  ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
  s.CreditsMode = mode;
  t.platform.SetColours(7, 0);
  // The clear comes before the text, which it would otherwise wipe. It leaves code 0 in the cells,
  // so a test can tell a row never written from one filled with blanks.
  t.platform.ClearScreen();
  t.platform.PrintText(rowOne, true);
}

std::string Blanks(int count) { return std::string(count, ' '); }

std::string Glyphs(int code, int count = 1) { return std::string(count, Char(code)); }

bool IsBoxDrawing(int code) { return code >= 179 && code <= 218; }

// The frame's cells in clockwise order from its top-left corner.
std::vector<std::pair<int, int>> FrameTrack() {
  // Each side begins one cell after the corner the last one ended on, so no corner is counted
  // twice: 45 + 8 + 44 + 7 = 104.
  std::vector<std::pair<int, int>> track;
  for (int column = 18; column <= 62; ++column) track.emplace_back(13, column);
  for (int row = 14; row <= 21; ++row) track.emplace_back(row, 62);
  for (int column = 61; column >= 18; --column) track.emplace_back(21, column);
  for (int row = 20; row >= 14; --row) track.emplace_back(row, 18);
  return track;
}

void ExpectAttributes(const ScreenGrid& grid, const Monitor& monitor, int lastRow) {
  for (int row = 1; row <= lastRow; ++row) {
    EXPECT_EQ(AttributeRow(grid, row, *monitor.legend), monitor.attributes[row - 1])
        << "row " << row;
  }
}

class CreditsOnMonitor : public ::testing::TestWithParam<Monitor> {
 protected:
  TestProgram t;
};

INSTANTIATE_TEST_SUITE_P(Monitors, CreditsOnMonitor, ::testing::Values(kColour, kMonochrome),
                         [](const auto& info) { return std::string(info.param.param); });

TEST_P(CreditsOnMonitor, DrawsEveryRecordAndTheFrameInTheirColours) {
  Prepare(t, GetParam(), kVersionLine);
  t.Run([&] {
    CreditsScreen(t.program, t.state().CreditsMode);
  });  // the script is empty: it stops at the first poll
  const ScreenGrid& g = t.grid();
  ExpectAttributes(g, GetParam(), 25);

  const struct {
    int row, column;
    std::string text;
  } texts[] = {
      {1, 1, "Ver 1.16" + Blanks(72)},
      {2, 1, Blanks(10) + "Your Complimentary Copy of ...." + Blanks(39)},
      {3, 1, Blanks(80)},
      {7, 1, Blanks(25) + "      (Directory Labels)      " + Blanks(25)},
      {8, 1, Blanks(80)},
      {9, 1, Blanks(33) + "for MS-DOS systems & most DM printers" + Blanks(10)},
      {14, 19, " Ask about our other programs and products "},
      {22, 1, Blanks(80)},
      {23, 32, Glyphs(218) + Glyphs(196, 15) + Glyphs(191)},
      {24, 32, Glyphs(179) + " Press any key " + Glyphs(179)},
      {25, 32, Glyphs(192) + Glyphs(196, 15) + Glyphs(217)},
  };
  for (const auto& expected : texts) {
    EXPECT_EQ(RowText(g, expected.row, expected.column, static_cast<int>(expected.text.size())),
              expected.text)
        << "row " << expected.row;
  }
  EXPECT_EQ(RowText(g, 25, 1, 31), std::string(31, '\0')) << "row 25 keeps the cleared code 0";

  EXPECT_EQ(g.At(13, 18).character, ' ') << "the marker blanks the top-left corner";
  EXPECT_EQ(g.At(21, 18).character, 200);
  EXPECT_EQ(g.At(13, 62).character, 187);
  EXPECT_EQ(g.At(21, 62).character, 188);
  for (int row = 14; row <= 20; ++row) {
    EXPECT_EQ(g.At(row, 18).character, 186) << "row " << row;
    EXPECT_EQ(g.At(row, 62).character, 186) << "row " << row;
  }
  EXPECT_EQ(RowText(g, 13, 19, 43), Glyphs(205, 43));
  EXPECT_EQ(RowText(g, 21, 19, 43), Glyphs(205, 43));

  // The corner's own character, 201, is held here while a blank stands in its place, ready to be
  // put back when the marker moves on.
  const WaitingMarker& m = t.program.marker;
  EXPECT_EQ(m.text, " ");
  EXPECT_EQ(m.currentCharacter, 201);
  EXPECT_EQ(m.trackAttribute, GetParam().frameAttribute);
}

// The records left to the program's maker keep the sizes and shapes they were given.
TEST(CreditsScreen, MakerTextsKeepTheirShapes) {
  TestProgram t;
  Prepare(t, kColour, kVersionLine);
  t.Run([&] { CreditsScreen(t.program, t.state().CreditsMode); });
  const ScreenGrid& g = t.grid();

  for (int row = 4; row <= 6; ++row) {
    int drawn = 0;
    for (int column = 26; column <= 55; ++column) {
      const int code = g.At(row, column).character;
      EXPECT_TRUE(code == ' ' || IsBoxDrawing(code)) << "row " << row << " column " << column;
      if (code != ' ') ++drawn;
    }
    EXPECT_GT(drawn, 0) << "row " << row << " of the block letters is empty";
  }

  EXPECT_EQ(RowText(g, 10, 10, 62), Glyphs(218) + Glyphs(196, 60) + Glyphs(191));
  EXPECT_EQ(g.At(11, 10).character, 179);
  EXPECT_EQ(g.At(11, 71).character, 179);
  const std::string notice = RowText(g, 11, 11, 60);
  EXPECT_NE(notice, Blanks(60));
  for (char c : notice) EXPECT_TRUE(c >= ' ' && c <= '~') << "notice: " << notice;
  EXPECT_EQ(RowText(g, 12, 10, 62), Glyphs(192) + Glyphs(196, 60) + Glyphs(217));

  EXPECT_EQ(RowText(g, 15, 20, 41), Blanks(41)) << "the maker's texts open with a blank row";
  // One line piece anywhere in the five rows is enough, and so is one telephone number, but each
  // row must hold something.
  bool blockLetters = false, telephone = false;
  for (int row = 16; row <= 20; ++row) {
    const std::string text = RowText(g, row, 20, 41);
    EXPECT_NE(text, Blanks(41)) << "row " << row;
    for (char c : text) blockLetters = blockLetters || IsBoxDrawing(Code(c));
    telephone = telephone || text.find("(555) 555-01") != std::string::npos;
  }
  EXPECT_TRUE(blockLetters);
  EXPECT_TRUE(telephone) << "a fictional telephone number";
}

// Row 1 is shown again as the first eight characters it held when the screen opened.
TEST(CreditsScreen, ShowsTheStartOfRowOneAsTheVersion) {
  const struct {
    const char* rowOne;
    const char* mode;
    std::string shown;
  } cases[] = {
      {kVersionLine, "", "Ver 1.16"},
      {"", "END", Blanks(8)},  // the exit screen leaves row 1 blank
      {"Ver 2", "", "Ver 2   "},
      {"ABCDEFGHIJKL", "END", "ABCDEFGH"},
  };
  for (const auto& c : cases) {
    TestProgram t;
    Prepare(t, kColour, c.rowOne, c.mode);
    // The END cases return by themselves; the others stop at the first poll, with row 1 already
    // drawn.
    t.Run([&] { CreditsScreen(t.program, t.state().CreditsMode); });
    EXPECT_EQ(RowText(t.grid(), 1), c.shown + Blanks(72)) << c.rowOne;
    EXPECT_EQ(AttributeRow(t.grid(), 1, kColourLegend), kCreditsColourAttributes[0]) << c.rowOne;
  }
}

TEST_P(CreditsOnMonitor, ClosingFormReturnsAtOnceWithoutTheKeyPrompt) {
  Prepare(t, GetParam(), "", "END");
  // A wait would take this key, so finding it still queued and no polls made shows there was none.
  t.console.Add("A");
  CreditsScreen(t.program,
                t.state().CreditsMode);  // returns by itself: the script still holds its key
  const ScreenGrid& g = t.grid();
  EXPECT_EQ(t.console.polls, 0);
  EXPECT_EQ(t.console.keys.size(), 1u);

  // Rows 1 to 22 match the opening form; the key prompt's rows 23 to 25 must look as empty as row
  // 22.
  ExpectAttributes(g, GetParam(), 22);
  const char* const cleared = GetParam().attributes[21];  // row 22 holds nothing
  for (int row = 23; row <= 25; ++row) {
    EXPECT_EQ(AttributeRow(g, row, *GetParam().legend), cleared) << "row " << row;
  }
  EXPECT_EQ(RowText(g, 23), Blanks(80));
  EXPECT_EQ(RowText(g, 24), Blanks(80));
  EXPECT_EQ(RowText(g, 25), std::string(80, '\0'));
  EXPECT_EQ(g.At(13, 18).character, ' ');
  EXPECT_EQ(g.At(13, 18).attribute, GetParam().frameAttribute);
  EXPECT_EQ(g.foreground, 15) << "the frame's colours stay current";
  EXPECT_EQ(g.background, t.program.colours.blue);
}

TEST_P(CreditsOnMonitor, TheMarkerRunsClockwiseAlongTheFrameOnly) {
  Prepare(t, GetParam(), kVersionLine);
  const auto track = FrameTrack();
  ASSERT_EQ(static_cast<int>(track.size()), kFrameCells);
  // 208 idle polls and the one with the key give 209 positions: two laps and the corner again.
  t.console.AddIdle(2 * kFrameCells);
  t.console.Add("A");
  std::vector<std::pair<int, int>> visited;
  ScreenGrid beforeFirstStep, afterOneLap;
  // The hook runs before the poll's step, so poll 0 sees the marker on the corner and poll 104
  // sees it there again.
  t.console.onPoll = [&](long poll) {
    const WaitingMarker& m = t.program.marker;
    visited.emplace_back(m.currentRow, m.currentColumn);
    if (poll == 0) beforeFirstStep = t.grid();
    if (poll == kFrameCells) afterOneLap = t.grid();
  };
  CreditsScreen(t.program, t.state().CreditsMode);

  ASSERT_EQ(static_cast<int>(visited.size()), 2 * kFrameCells + 1);
  for (std::size_t step = 0; step < visited.size(); ++step) {
    ASSERT_EQ(visited[step], track[step % track.size()]) << "after " << step << " steps";
  }

  // A lap later everything is as before except the two cells of the gap.
  const int gap = (t.program.colours.blue << 4) | t.program.colours.blue;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      Cell expected = beforeFirstStep.At(row, column);
      // The marker stands on the corner (13,18) again and has just left (14,18), the track's last
      // cell. In the colour scheme blue is 1, so the gap is 0x11, ink and ground alike.
      if ((row == 13 || row == 14) && column == 18) expected.attribute = gap;
      EXPECT_EQ(afterOneLap.At(row, column), expected) << "row " << row << " column " << column;
    }
  }
  // Only the attribute hides this cell; its line piece is still in the grid.
  EXPECT_EQ(afterOneLap.At(14, 18).character, 186);
}

TEST(CreditsScreen, BeepsOnLeavingTheCornerOncePerLap) {
  // The corner is left on steps 1, 105 and 209. 103 idle polls and the key make 104 steps, which
  // only reach the corner again, so 1 beep; one more idle poll leaves it, so 2; 208 idle polls
  // make 209 steps, so 3.
  const struct {
    int idlePolls;
    int beeps;
  } cases[] = {{0, 1}, {kFrameCells - 1, 1}, {kFrameCells, 2}, {2 * kFrameCells, 3}};
  for (const auto& c : cases) {
    TestProgram t;
    Prepare(t, kColour, kVersionLine);
    t.console.AddIdle(c.idlePolls);
    t.console.Add("A");  // the poll that brings the key makes a step too
    CreditsScreen(t.program, t.state().CreditsMode);
    EXPECT_EQ(t.console.beeps, c.beeps) << c.idlePolls << " idle polls";
  }
}

TEST(CreditsScreen, AnyKeyEndsTheWaitAndNothingElse) {
  const Text keys[] = {"a", "\r", "\x1B", " ", ExtendedKey(72), ExtendedKey(59)};
  for (const Monitor& monitor : {kColour, kMonochrome}) {
    for (const Text& key : keys) {
      TestProgram t;
      Prepare(t, monitor, kVersionLine);
      t.console.AddIdle(3);
      t.console.Add(key);
      t.console.Add("Z");
      CreditsScreen(t.program,
                    t.state().CreditsMode);  // F1 too comes back here: the help would throw
      EXPECT_EQ(t.console.keys.size(), 1u) << "only the first key is read";
      EXPECT_EQ(t.program.keys.LastKey, "") << "the key is not kept";
      // Unlike the closing form, which leaves the frame's foreground 15 current, a wait ended by a
      // key sets 7 on 1.
      EXPECT_EQ(t.grid().foreground, 7) << monitor.param;
      EXPECT_EQ(t.grid().background, 1) << monitor.param << ": blue even on a monochrome monitor";
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
