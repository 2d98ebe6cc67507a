/*
 * Checks what LoadParameters does when INITIAL2 is not on the current drive: it draws a box over
 * the screen and asks for a drive letter. A right answer loads the file and stores the new drive,
 * while Esc starts a new cycle with nothing loaded. Two temporary folders stand for drives A and
 * B, and the keys are queued before the load starts.
 */
#include <gtest/gtest.h>

#include "params/parameter_file.h"
#include "params_fixture.h"
#include "ui/screen_pos.h"

namespace kestovar::testing {
namespace {

class FileRecoveryTest : public ::testing::Test {
 protected:
  // The body runs after all the members exist, so the program already has its drives here.
  FileRecoveryTest() { PrepareParameterState(t, ""); }
  // Declared before t, because members are built in order and the drives of t are made from these
  // two folders.
  TempFolder a, b;
  TestProgram t{DrivesAB(a, b)};
};

TEST_F(FileRecoveryTest, TheScreenIsDrawnOverWhatWasThere) {
  Platform& pf = t.platform;
  // Fills the screen with recognisable text first, so the comparison shows which cells the box
  // replaces and which it leaves.
  pf.SetColours(7, 1);
  pf.ClearScreen();
  PrintAt(pf, 10, 1, std::string(79, 'o'));
  PrintAt(pf, 11, 1, std::string(80, '#'));
  PrintAt(pf, 12, 1, std::string(79, '='));
  pf.SetColours(14);
  PrintAt(pf, 25, 1, "Row twenty-five");
  PrintAt(pf, 25, 35, "0123456789");

  // No key is queued, so the run ends at the question with the box still showing.
  t.Run([&] { LoadParameters(t.program, t.state().parameters); });

  // Colours 16 to 31 are the first sixteen blinking, and blinking is bit 7 of the attribute: 16 +
  // 15 + 128 = 159.
  const int blinkingFrame = (1 << 4) + (31 & 15) + 128;  // colour 31 on background 1
  const std::map<int, char> legend = {{0x17, 'k'}, {0x1E, 'y'}, {0x1F, 'W'}, {blinkingFrame, 'F'}};
  ReferenceScreen expected('k');
  expected.Put(10, 1, std::string(79, 'o'), 'k')
      .Put(11, 1, std::string(80, '#'), 'k')
      .Put(12, 1, std::string(79, '='), 'k')
      .Put(25, 1, "Row twenty-five", 'y')
      .Put(25, 35, "0123456789", 'y');
  expected.Put(9, 17, "\xDA" + Repeated(196, 44) + "\xBF", 'F');
  // Just the frame's two side cells change in these rows, at columns 17 and 62. The inside is not
  // cleared, so the old characters show around the messages.
  for (int row = 10; row <= 12; ++row) expected.Put(row, 17, "\xB3", 'F').Put(row, 62, "\xB3", 'F');
  // Later pieces replace earlier ones. In row 25 "ESCape" covers columns 37 to 42 of the digits
  // that start at 35, leaving "01ESCape89".
  expected.Put(13, 17, "\xC0" + Repeated(196, 44) + "\xD9", 'F')
      .Put(10, 28, "Cannot Find INITIAL2 file", 'k')
      .Put(25, 37, "ESC", 'W')
      .Put(25, 40, "ape", 'k')
      .Put(12, 27, "Enter Correct Drive Letter   ", 'k');
  EXPECT_EQ(expected.Compare(t.grid(), legend), "");
}

TEST_F(FileRecoveryTest, EscLeavesTheFileUnloadedAndTheDriveAsItWas) {
  // A drive that is neither A nor B, so a prefix changed before Esc would show.
  t.state().parameters.FileDrivePrefix = "C:";
  t.console.Add("\x1b");
  EXPECT_THROW(LoadParameters(t.program, t.state().parameters), RestartCycle);
  EXPECT_TRUE(t.state().parameters.ParamsNotLoaded);
  EXPECT_EQ(t.state().parameters.FileDrivePrefix, "C:");
}

TEST_F(FileRecoveryTest, AnswersThatEndOnDriveB) {
  // Just drive B has the file, so the answers naming another drive must lead back to the question.
  b.Write("INITIAL2", "8\r\n2\r\n0\r\nLPT1\r\nC\r\n");
  const struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"lower-case letter", "b\r"},
      {"capital letter", "B\r"},
      {"an empty answer asks again", "\rb\r"},
      {"a typed blank asks again", " \rb\r"},
      {"a drive without the file brings the screen back", "c\rb\r"},
      {"so does a drive that holds no such file", "a\rb\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program for each case, over the same two folders, so that neither the drive nor the
    // loaded values carry over.
    TestProgram run(DrivesAB(a, b));
    PrepareParameterState(run, "");
    run.console.AddText(c.keys);
    LoadParameters(run.program, run.state().parameters);
    EXPECT_FALSE(run.state().parameters.ParamsNotLoaded);
    EXPECT_EQ(run.state().parameters.FileDrivePrefix, "B:");
    EXPECT_EQ(Entries(run.state()), (std::array<Text, 5>{"8", "2", "0", "LPT1", "C"}));
    // No key may be left over: the load ends with the answer that finds the file.
    EXPECT_TRUE(run.console.keys.empty());
  }
}

}  // namespace
}  // namespace kestovar::testing
