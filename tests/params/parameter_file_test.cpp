/*
 * Runs LoadParameters and SaveParameters over temporary folders that stand for drives A and B, and
 * judges them by the entries, the bytes on disk, the screen and the exception that ends the call.
 * A load returns normally when it succeeds and throws RestartCycle when its recovery screen is
 * left with Esc. A save in these tests ends with RestartCycle whether or not it wrote, so the
 * files themselves must be examined, and with ProgramEnd when the disk fails. Keys for the
 * recovery screen are queued before the call, because the call itself reads them.
 */
#include "params/parameter_file.h"

#include <gtest/gtest.h>

#include "params_fixture.h"

namespace kestovar::testing {
namespace {

// A std::string rather than a literal, so that + joins it to the text around it. Inside a literal,
// a digit after \x1a, such as the 7 in one case below, would be taken as part of the escape.
const std::string kEndMark(1, '\x1a');

class ParameterFileTest : public ::testing::Test {
 protected:
  ParameterFileTest() { PrepareParameterState(t, ""); }

  // Runs the load; true when it came back loaded, false when Esc left the recovery screen.
  bool Load() {
    try {
      LoadParameters(t.program, t.state().parameters);
      return true;
    } catch (const RestartCycle&) {
      return false;
    }
  }

  // The folders are declared before the program because its initializer mounts them; they are also
  // destroyed after it, so the drives never outlive their folders.
  TempFolder a, b;
  TestProgram t{DrivesAB(a, b)};
};

// The five values are taken in file order, however they are split over lines. In the overlong
// case, 300 characters give 255 to the first entry and 45 to the second, so 2, 0 and LPT1 move to
// entries three to five.
TEST_F(ParameterFileTest, FileContentsGiveTheFiveEntries) {
  const struct {
    const char* name;
    std::string file;
    std::array<Text, 5> entries;
  } cases[] = {
      {"five lines with CR LF and the end mark",
       "40\r\n1\r\n0\r\nLPT1\r\nC\r\n" + kEndMark,
       {"40", "1", "0", "LPT1", "C"}},
      {"no end mark", "5\r\n2\r\n144\r\nLPT3\r\nM\r\n", {"5", "2", "144", "LPT3", "M"}},
      {"a comma splits the first line",
       "12,1\r\n223\r\nLPT2\r\nM\r\n",
       {"12", "1", "223", "LPT2", "M"}},
      {"a quoted value keeps its comma and blanks",
       "\"5, 6 \"  \r\n2\r\n0\r\nLPT1\r\nC\r\n",
       {"5, 6 ", "2", "0", "LPT1", "C"}},
      {"blank lines are empty values", "\r\n\r\n\r\n\r\n\r\n", {"", "", "", "", ""}},
      {"leading and trailing blanks are dropped",
       "0 \r\n  3\r\n0  \r\n LPT1\r\nC \r\n",
       {"0", "3", "0", "LPT1", "C"}},
      // As vi and nano write it.
      {"five lines with LF", "40\n1\n0\nLPT1\nC\n", {"40", "1", "0", "LPT1", "C"}},
      {"LF and CR LF mixed, a quoted value, no last line end",
       "12\r\n\"3\" \n 144\n\nM",
       {"12", "3", "144", "", "M"}},
      {"an empty LF line is an empty value", "\n\n\n\n\n", {"", "", "", "", ""}},
      {"an overlong line goes on in the next value",
       std::string(300, 'x') + "\r\n2\r\n0\r\nLPT1\r\n",
       {std::string(255, 'x'), std::string(45, 'x'), "2", "0", "LPT1"}},
      {"what follows the fifth value is ignored",
       "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n" + kEndMark + "7\r\n",
       {"1", "2", "3", "4", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program for each case, so no entry or open channel carries over from the one before.
    // Folder a is shared, and each case overwrites its INITIAL2.
    TestProgram run(DrivesAB(a, b));
    PrepareParameterState(run, "");
    a.Write("INITIAL2", c.file);
    LoadParameters(run.program, run.state().parameters);
    EXPECT_EQ(Entries(run.state()), c.entries);
    EXPECT_FALSE(run.state().parameters.ParamsNotLoaded);
    // Reading stops at the fifth value, often before the end of the file, so the load has to close
    // channel 1 itself.
    EXPECT_FALSE(run.platform.IsOpen(1));
  }
}

TEST_F(ParameterFileTest, ALoadedFileLeavesNoTrapBehind) {
  a.Write("INITIAL2", "1\r\n2\r\n3\r\nLPT1\r\nC\r\n");
  LoadParameters(t.program, t.state().parameters);
  // With no trap set, a failed open ends the program. A trap left over from the load would send
  // this failure to the load's handler instead.
  EXPECT_THROW(t.platform.OpenFile('I', 1, "MISSING"), ProgramEnd);
}

TEST_F(ParameterFileTest, AShortFileKeepsWhatItHadReadWhenTheRecoveryIsLeftWithEsc) {
  // Three values come before the end mark, so the fourth read fails and the recovery screen opens.
  // Entries four and five keep the empty values they had.
  a.Write("INITIAL2", "12\r\n3\r\n144\r\n" + kEndMark);
  t.console.Add("\x1b");
  EXPECT_FALSE(Load());
  EXPECT_EQ(Entries(t.state()), (std::array<Text, 5>{"12", "3", "144", "", ""}));
  EXPECT_TRUE(t.state().parameters.ParamsNotLoaded);
  EXPECT_EQ(t.state().parameters.FileDrivePrefix, "");
  EXPECT_FALSE(t.platform.IsOpen(1));
  EXPECT_THROW(t.platform.OpenFile('I', 1, "MISSING"), ProgramEnd) << "the trap is removed";
}

TEST_F(ParameterFileTest, TheSavedFileHoldsTheFiveLinesAndTheEndMarkInOneBlock) {
  // Edited on Linux; written again, its lines end in CR LF.
  a.Write("INITIAL2", "40\n1\n0\nLPT1\nM\n");
  SetEntries(t.state(), {"0 ", "2", "223", "LPT2", "C"});
  EXPECT_THROW(SaveParameters(t.program, t.state().parameters), RestartCycle);

  const std::string saved = a.Read("INITIAL2");
  const std::string content = "0 \r\n2\r\n223\r\nLPT2\r\nC\r\n" + kEndMark;
  // The lines take 21 bytes and the end mark one, yet the file is a full block of 128. What fills
  // the other 106 bytes is not checked here.
  ASSERT_EQ(saved.size(), 128u);
  EXPECT_EQ(saved.substr(0, content.size()), content);
  // 25 blanks and the 31 characters of the message fill columns 1 to 56; the next check covers
  // columns 57 to 79. Both expect real blanks, which differ from the code 0 a cleared row 25
  // holds.
  EXPECT_EQ(RowText(t.grid(), 25, 1, 56), std::string(25, ' ') + "Saving Parameter Values to Disk");
  EXPECT_EQ(RowText(t.grid(), 25, 57, 23), std::string(23, ' '));

  // Read back, the tab of a zero and a blank is the zero alone.
  SetEntries(t.state(), {});
  // The entries were emptied just before, so these values can only come from the saved file.
  LoadParameters(t.program, t.state().parameters);
  EXPECT_EQ(Entries(t.state()), (std::array<Text, 5>{"0", "2", "223", "LPT2", "C"}));
}

TEST_F(ParameterFileTest, ASaveGoesToTheFileDrive) {
  a.Write("INITIAL2", "a\r\n");
  b.Write("INITIAL2", "b\r\n");
  t.state().parameters.FileDrivePrefix = "B:";
  SetEntries(t.state(), {"7", "3", "0", "LPT3", "M"});
  EXPECT_THROW(SaveParameters(t.program, t.state().parameters), RestartCycle);
  EXPECT_EQ(a.Read("INITIAL2"), "a\r\n");
  // 19 bytes are the five lines, 3 + 3 + 3 + 6 + 3, and the end mark.
  EXPECT_EQ(b.Read("INITIAL2").substr(0, 19), "7\r\n3\r\n0\r\nLPT3\r\nM\r\n" + kEndMark);
}

TEST_F(ParameterFileTest, ASaveWithNoFileOnTheDriveAsksForAnotherDrive) {
  b.Write("INITIAL2", "old\r\n");
  SetEntries(t.state(), {"7", "3", "0", "LPT3", "M"});
  // The answer to the recovery screen: a lower-case drive letter, stored as "B:". The save then
  // goes on with the entries in memory and replaces the old file on B.
  t.console.AddText("b\r");
  EXPECT_THROW(SaveParameters(t.program, t.state().parameters), RestartCycle);
  EXPECT_EQ(t.state().parameters.FileDrivePrefix, "B:");
  EXPECT_EQ(b.Read("INITIAL2").substr(0, 19), "7\r\n3\r\n0\r\nLPT3\r\nM\r\n" + kEndMark);
  EXPECT_TRUE(OnlyFiles(a.Path(), {})) << "a save never creates the file";
}

TEST_F(ParameterFileTest, EscOnTheRecoveryScreenOfASaveWritesNothing) {
  SetEntries(t.state(), {"7", "3", "0", "LPT3", "M"});
  t.console.Add("\x1b");
  EXPECT_THROW(SaveParameters(t.program, t.state().parameters), RestartCycle);
  EXPECT_EQ(t.state().parameters.FileDrivePrefix, "");
  // The entries typed by the user survive the abandoned save, so they can be saved again later.
  EXPECT_EQ(Entries(t.state()), (std::array<Text, 5>{"7", "3", "0", "LPT3", "M"}));
  EXPECT_TRUE(OnlyFiles(a.Path(), {}));
  EXPECT_TRUE(OnlyFiles(b.Path(), {}));
}

TEST_F(ParameterFileTest, ASaveWithNothingLoadedLoadsTheFileItFindsAndFinishesStartUp) {
  b.Write("INITIAL2", "10\r\n4\r\n0\r\nLPT2\r\nC\r\n");
  // This flag turns the save round: the file found on B replaces the entries in memory, where with
  // the flag clear the entries would replace the file.
  t.state().parameters.ParamsNotLoaded = true;
  SetEntries(t.state(), {"7", "3", "0", "LPT3", "M"});
  int finished = 0;
  t.dialogues.onFinishStartUp = [&] {
    ++finished;
    // Checked inside the callback because the order matters: the flag must already be clear when
    // start-up is finished, not just when the save ends.
    EXPECT_FALSE(t.state().parameters.ParamsNotLoaded);
  };
  t.console.AddText("b\r");
  EXPECT_THROW(SaveParameters(t.program, t.state().parameters), RestartCycle);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Entries(t.state()), (std::array<Text, 5>{"10", "4", "0", "LPT2", "C"}));
  // The file is still its 19 bytes; a save would have made it 128.
  EXPECT_EQ(b.Read("INITIAL2"), "10\r\n4\r\n0\r\nLPT2\r\nC\r\n") << "loaded, not written";
}

// Wraps the drives so that writing a file fails part of the way through, as a diskette
// that fills up or is write-protected would, and keeps failing from then on.
class FailingDrives : public DriveService {
 public:
  FailingDrives(std::unique_ptr<DriveService> inner, int failure, std::size_t bytesAccepted,
                bool failAtClose)
      : inner_(std::move(inner)),
        failure_(failure),
        bytesAccepted_(bytesAccepted),
        failAtClose_(failAtClose) {}

  std::unique_ptr<ByteSource> OpenFile(const Text& name) override { return inner_->OpenFile(name); }
  std::unique_ptr<ByteSink> CreateFile(const Text& name) override {
    // Each sink keeps a reference to these drives for its limits, so the drives must outlive the
    // files they create.
    return std::make_unique<Sink>(inner_->CreateFile(name), *this);
  }
  std::vector<DirectoryEntry> ListFiles() override { return inner_->ListFiles(); }
  int SelectDrive(int drive) override { return inner_->SelectDrive(drive); }
  int CurrentDrive() override { return inner_->CurrentDrive(); }
  std::optional<FreeSpace> GetFreeSpace(int drive) override { return inner_->GetFreeSpace(drive); }

 private:
  class Sink : public ByteSink {
   public:
    Sink(std::unique_ptr<ByteSink> inner, FailingDrives& owner)
        : inner_(std::move(inner)), owner_(owner) {}
    void Write(std::span<const std::uint8_t> bytes) override {
      if (failed_) throw HostFailure{owner_.failure_};
      // The min keeps this unsigned subtraction from wrapping. The limit counts per file: with 10
      // accepted, a first block of 128 finds room for 10, passes those on and fails.
      const std::size_t room = owner_.bytesAccepted_ - std::min(written_, owner_.bytesAccepted_);
      if (bytes.size() > room) {
        inner_->Write(bytes.first(room));
        Fail();
      }
      inner_->Write(bytes);
      written_ += bytes.size();
    }
    void Close() override {
      // A failing close never closes the inner sink, so the real drive must drop an unfinished
      // file without replacing the old one.
      if (failed_ || owner_.failAtClose_) Fail();
      inner_->Close();
    }

   private:
    [[noreturn]] void Fail() {
      // Remembered so that later writes and the close fail too, even if they would fit.
      failed_ = true;
      throw HostFailure{owner_.failure_};
    }
    std::unique_ptr<ByteSink> inner_;
    FailingDrives& owner_;
    std::size_t written_ = 0;
    bool failed_ = false;
  };

  std::unique_ptr<DriveService> inner_;
  int failure_;
  std::size_t bytesAccepted_;
  bool failAtClose_;
};

TEST(ParameterSaveFailureTest, AFailedWriteEndsTheProgramAndKeepsTheOldFileWhole) {
  const std::string old = "40\r\n1\r\n0\r\nLPT1\r\nC\r\n" + kEndMark + std::string(106, '\x1a');
  // The first two cases fail in a write. The third accepts 1000 bytes, more than the one block a
  // save needs, so only the close fails.
  const struct {
    const char* name;
    int failure;
    std::size_t bytesAccepted;
    bool failAtClose;
    std::string message;
  } cases[] = {
      {"the disk fills up midway", kDiskFull, 10, false, "Disk full"},
      {"write-protected while writing", kDiskWriteProtect, 0, false, "Disk Write Protect"},
      {"the disk fills up as the file is completed", kDiskFull, 1000, true, "Disk full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder a, b;
    a.Write("INITIAL2", old);
    TestProgram t(
        std::make_unique<FailingDrives>(DrivesAB(a, b), c.failure, c.bytesAccepted, c.failAtClose));
    PrepareParameterState(t, "C");
    SetEntries(t.state(), {"0 ", "2", "223", "LPT2", "M"});
    EXPECT_THROW(SaveParameters(t.program, t.state().parameters), ProgramEnd);
    EXPECT_EQ(a.Read("INITIAL2"), old);
    EXPECT_TRUE(OnlyFiles(a.Path(), {"INITIAL2"})) << "no half-written file is left";
    // The row of the message is not fixed, so all 25 are searched.
    bool messageShown = false;
    for (int row = 1; row <= 25; ++row) {
      messageShown = messageShown || RowText(t.grid(), row).starts_with(c.message);
    }
    EXPECT_TRUE(messageShown);
  }
}

}  // namespace
}  // namespace kestovar::testing
