#include "ui/waiting_marker.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "ui/key_readers.h"

namespace kestovar::testing {
namespace {

constexpr int kTrack = 30;  // yellow on blue

// A rectangular outline of attribute 30 at rows 5 to 8, columns 10 to 20, each cell holding
// its own letter, on a screen of attribute 7; the top-left corner holds code 201.
class Marker : public ::testing::Test {
 protected:
  Marker() {
    Platform& pf = t.platform;
    pf.SetColours(14, 1);
    for (int column = 10; column <= 20; ++column) {
      Put(5, column);
      Put(8, column);
    }
    for (int row = 6; row <= 7; ++row) {
      Put(row, 10);
      Put(row, 20);
    }
    pf.SetCursor({.row = 5, .column = 10});
    pf.PrintText("\xC9");
  }

  void Put(int row, int column) {
    t.platform.SetCursor({.row = row, .column = column});
    t.platform.PrintText(Text(1, static_cast<char>('A' + (row * 7 + column) % 26)));
  }

  static constexpr int kOutlineCells = 2 * 11 + 2 * 2;
  TestProgram t;
};

TEST_F(Marker, RunsClockwiseAndComesBackAfterOneStepPerCell) {
  const std::vector<std::pair<int, int>> expectedPath = {
      {5, 16}, {5, 17}, {5, 18}, {5, 19}, {5, 20}, {6, 20}, {7, 20}, {8, 20}, {8, 19}};
  Text before[26][81];
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) before[r][c] = Text(1, Char(t.grid().At(r, c).character));

  t.program.marker.text = " ";
  StartMarker(t.program, 5, 15);
  EXPECT_EQ(t.grid().At(5, 15).character, ' ');
  for (const auto& [row, column] : expectedPath) {
    MarkerStep(t.program);
    EXPECT_EQ(t.program.marker.currentRow, row);
    EXPECT_EQ(t.program.marker.currentColumn, column);
  }
  for (int step = static_cast<int>(expectedPath.size()); step < kOutlineCells; ++step) {
    MarkerStep(t.program);
  }
  EXPECT_EQ(t.program.marker.currentRow, 5);
  EXPECT_EQ(t.program.marker.currentColumn, 15);
  EXPECT_EQ(t.console.beeps, 1) << "one beep on leaving the 201 corner";

  // Every cell behind the gap shows its own character in the track attribute again.
  const ScreenGrid& g = t.grid();
  for (int r = 5; r <= 8; ++r) {
    for (int c = 10; c <= 20; ++c) {
      const bool onOutline = r == 5 || r == 8 || c == 10 || c == 20;
      const bool inGap = r == 5 && (c == 14 || c == 15);
      if (!onOutline || inGap) continue;
      EXPECT_EQ(g.At(r, c).attribute, kTrack) << r << "," << c;
      EXPECT_EQ(Text(1, Char(g.At(r, c).character)), before[r][c]) << r << "," << c;
    }
  }
  EXPECT_EQ(g.At(5, 15).attribute, 0x11) << "the gap shows the track's background";
  EXPECT_EQ(g.At(5, 14).attribute, 0x11);
  EXPECT_EQ(g.foreground, 14);
  EXPECT_EQ(g.background, 1);
}

TEST_F(Marker, WithTheEmptyTextTheGapIsOneCell) {
  t.program.marker.text = "";
  StartMarker(t.program, 5, 15);
  EXPECT_NE(t.grid().At(5, 15).character, ' ');
  MarkerStep(t.program);
  MarkerStep(t.program);
  // The cell entered keeps its character, shown in the track background: only one cell of
  // the gap hides its character, and the entered cell's character is kept underneath.
  EXPECT_EQ(t.grid().At(5, 17).attribute, kTrack);
  EXPECT_EQ(t.grid().At(5, 16).attribute, 0x11);
  EXPECT_EQ(t.grid().At(5, 15).attribute, kTrack);
}

TEST_F(Marker, WaitKeyWithMarkerStepsOnEveryPollIncludingTheOneThatBringsTheKey) {
  t.program.marker.text = " ";
  StartMarker(t.program, 5, 15);
  t.console.AddIdle(3);
  t.console.Add("q");
  WaitKeyWithMarker(t.program);
  EXPECT_EQ(t.program.keys.LastKey, "Q");
  EXPECT_EQ(t.program.marker.currentColumn, 19);
}

TEST(BrokenTrack, AStartCellWithoutANeighbourOfItsAttributeStopsTheProgram) {
  TestProgram t;
  t.platform.SetColours(15, 1);
  t.platform.SetCursor({.row = 10, .column = 10});
  t.platform.PrintText("x");
  StartMarker(t.program, 10, 10);
  EXPECT_THROW(MarkerStep(t.program), ProgramEnd);
  EXPECT_EQ(RowText(t.grid(), 1, 1, 12), "Broken track");
  bool stop = false;
  for (int row = 1; row <= 25; ++row) stop = stop || RowText(t.grid(), row).starts_with("STOP");
  EXPECT_TRUE(stop);
}

}  // namespace
}  // namespace kestovar::testing
