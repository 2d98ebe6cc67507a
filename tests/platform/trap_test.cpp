/*
 * Checks what a platform failure does to the running program. Without a trap it writes a message
 * and ends the program with status 1, seen here as a ProgramEnd exception. After TrapErrors it
 * arrives as a TrappedFailure instead, and the platform counts as handling it until ResumeAt.
 */
#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace kestovar::testing {
namespace {

// Each row is searched by itself, so a text that wraps onto a second row is not found.
bool ScreenHolds(const ScreenGrid& grid, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (RowText(grid, row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Gives -1 if run returns normally, which no status expected here equals; a TrappedFailure is not
// caught and passes through.
int EndStatus(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

TEST(Trap, AnUntrappedFailureWritesItsMessageAndEndsTheProgram) {
  TestProgram t;
  EXPECT_EQ(EndStatus([&] { t.platform.OpenFile('I', 1, "INITIAL2"); }), 1);
  EXPECT_TRUE(ScreenHolds(t.grid(), "Disk not Ready in OpenFile"));
  EXPECT_TRUE(t.grid().cursor.visible);
  EXPECT_GE(t.console.shows, 1);
}

TEST(Trap, ATrappedFailureReachesTheHandlerOnce) {
  TestProgram t;
  Platform& pf = t.platform;
  pf.TrapErrors();
  int caught = 0;
  try {
    pf.OpenFile('I', 1, "X");
  } catch (const TrappedFailure& f) {
    caught = f.number;
    EXPECT_TRUE(pf.Handling());
    // A second failure while the first is handled ends the program.
    EXPECT_EQ(EndStatus([&] { pf.SetColours(99); }), 1);
    EXPECT_TRUE(ScreenHolds(t.grid(), "Illegal function call"));
  }
  EXPECT_EQ(caught, kDiskNotReady);
}

// The program ends with the failure being handled, hence the name ReadCell in the message. Row 30
// lies outside the 25 rows.
TEST(Trap, ClearTrapWhileHandlingEndsTheProgramWithThatFailure) {
  TestProgram t;
  Platform& pf = t.platform;
  pf.TrapErrors();
  int status = -1;
  try {
    pf.ReadCell(30, 1, CellPart::kCharacter);
  } catch (const TrappedFailure&) {
    status = EndStatus([&] { pf.ClearTrap(); });
  }
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(ScreenHolds(t.grid(), "Illegal function call in ReadCell"));
}

TEST(Trap, ResumeOutsideHandlingIsAFailure) {
  TestProgram t;
  EXPECT_EQ(EndStatus([&] { t.platform.ResumeAt(); }), 1);
  EXPECT_TRUE(ScreenHolds(t.grid(), "RESUME without error"));
}

TEST(Trap, AfterResumeAndClearFailuresEndTheProgramAgain) {
  TestProgram t;
  Platform& pf = t.platform;
  pf.TrapErrors();
  try {
    pf.OpenFile('I', 1, "X");
  } catch (const TrappedFailure&) {
    // The order matters: ClearTrap before ResumeAt would end the program, as the test of ClearTrap
    // while handling shows.
    pf.ResumeAt();
    pf.ClearTrap();
  }
  EXPECT_FALSE(pf.Handling());
  EXPECT_EQ(EndStatus([&] { pf.OpenFile('I', 1, "X"); }), 1);
}

TEST(Trap, StopProgramWritesStop) {
  TestProgram t;
  EXPECT_EQ(EndStatus([&] { t.platform.StopProgram("SetPrinterCodes"); }), 1);
  EXPECT_TRUE(ScreenHolds(t.grid(), "STOP in SetPrinterCodes"));
}

TEST(Trap, EndProgramWritesALineEndAndClosesFiles) {
  TestProgram t;
  Platform& pf = t.platform;
  pf.OpenFile('O', 1, "LPT1");
  pf.WriteText(1, "AB");
  // Hidden first, so that the visible cursor below can only come from EndProgram.
  pf.SetCursor({.row = 1, .column = 1, .visible = 0});
  EXPECT_EQ(EndStatus([&] { pf.EndProgram(0); }), 0);
  EXPECT_EQ(t.grid().cursor.row, 2);
  EXPECT_EQ(t.grid().cursor.column, 1);
  EXPECT_TRUE(t.grid().cursor.visible);
  // The file was never closed by the test; the end mark 1Ah shows that EndProgram closed it.
  EXPECT_EQ(t.printers.received[1], "AB\x1a");
}

}  // namespace
}  // namespace kestovar::testing
