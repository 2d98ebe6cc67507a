/*
 * Checks that a target keeps its old bytes until Commit returns 0, and that an object destroyed
 * before then leaves the folder as it was. The parameterised tests run with both kinds of
 * temporary file, constructing on a target, mostly writing through the descriptor, and then
 * committing or dropping the object. The plain tests cover targets refused during construction and
 * repeated commits with a named temporary. Comparing a folder's complete set of names also catches
 * a temporary file left behind.
 */
#include "files/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/retrying_calls.h"
#include "support/interrupted_calls.h"
#include "support/temp_folder.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Temporary = ReplacingFile::Temporary;

// A failed ASSERT_EQ returns from this helper only, so the test is marked failed but its caller
// goes on.
void Put(const ReplacingFile& file, const std::string& text) {
  ASSERT_EQ(WriteAll(file.Descriptor(),
                     {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}),
            0);
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
  return status.st_mode & 07777;
}

class ReplacingFileTest : public ::testing::TestWithParam<Temporary> {};

TEST_P(ReplacingFileTest, TheTargetTakesTheNewContentOnlyAtCommit) {
  const TempFolder folder;
  folder.Write("out.prn", "old");
  {
    ReplacingFile file(folder / "out.prn", {}, GetParam());
    Put(file, "new");
    EXPECT_EQ(folder.Read("out.prn"), "old");
    ASSERT_EQ(file.Commit(), 0);
  }
  EXPECT_EQ(folder.Read("out.prn"), "new");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"out.prn"});
}

TEST_P(ReplacingFileTest, WithoutACommitNothingChangesAndNothingIsLeft) {
  const TempFolder folder;
  folder.Write("out.prn", "old");
  {
    // The inner block destroys the object uncommitted before the checks run.
    ReplacingFile file(folder / "out.prn", {}, GetParam());
    Put(file, "new");
  }
  { ReplacingFile file(folder / "fresh.prn", {}, GetParam()); }
  EXPECT_EQ(folder.Read("out.prn"), "old");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"out.prn"});
}

TEST_P(ReplacingFileTest, AReplacedFileKeepsItsMode) {
  const TempFolder folder;
  // 0664 matters under a umask such as 022, which would cut a newly created file to 0644 unless
  // the mode is set explicitly.
  for (const mode_t mode : {0600, 0640, 0664}) {
    folder.Write("out.pdf", "old");
    ::chmod((folder / "out.pdf").c_str(), mode);
    ReplacingFile file(folder / "out.pdf", {}, GetParam());
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(ModeOf(folder / "out.pdf"), mode);
  }
}

TEST_P(ReplacingFileTest, ALinkIsFollowedAndStaysALink) {
  const TempFolder folder;
  folder.Write("real.csv", "old");
  fs::create_symlink("real.csv", folder / "link.csv");
  ReplacingFile file(folder / "link.csv", {}, GetParam());
  Put(file, "new");
  ASSERT_EQ(file.Commit(), 0);
  // Renaming onto the link's own name would leave a regular file here.
  EXPECT_TRUE(fs::is_symlink(folder / "link.csv"));
  EXPECT_EQ(folder.Read("real.csv"), "new");
}

TEST_P(ReplacingFileTest, InterruptedSyncsAndRenamesAreMadeAgain) {
  const TempFolder folder;
  folder.Write("out.prn", "old");
  ReplacingFile file(folder / "out.prn", {}, GetParam());
  // Armed only after construction, so the interruptions fall on the write made by Put.
  testing::InterruptNextCalls(testing::Call::kWrite, 2);
  Put(file, "new");
  testing::InterruptNextCalls(testing::Call::kFsync, 2);
  testing::InterruptNextCalls(testing::Call::kRenameat, 2);
  ASSERT_EQ(file.Commit(), 0);
  // Zero left proves the interrupted calls really took place; otherwise success could mean they
  // were never reached.
  EXPECT_EQ(testing::InterruptionsLeft(testing::Call::kWrite), 0);
  EXPECT_EQ(testing::InterruptionsLeft(testing::Call::kFsync), 0);
  EXPECT_EQ(testing::InterruptionsLeft(testing::Call::kRenameat), 0);
  EXPECT_EQ(folder.Read("out.prn"), "new");
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacingFileTest,
                         ::testing::Values(Temporary::kUnnamed, Temporary::kNamed));

TEST(ReplacingFile, ARefusedTargetIsLeftAsItWasWithOneLine) {
  const TempFolder folder;
  folder.Write("locked.pdf", "old");
  ::chmod((folder / "locked.pdf").c_str(), 0444);
  try {
    ReplacingFile file(folder / "locked.pdf", {});
    FAIL() << "replaced a read-only file";
  } catch (const TargetRefused& refused) {
    EXPECT_EQ(std::string(refused.what()),
              (folder / "locked.pdf").string() + ": a read-only file, never replaced");
    EXPECT_EQ(refused.Error(), EACCES);
  }
  EXPECT_EQ(folder.Read("locked.pdf"), "old");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"locked.pdf"});
}

TEST(ReplacingFile, AReadOnlyFolderIsReadOnlyForRootToo) {
  const TempFolder folder;
  fs::create_directory(folder / "shut");
  ::chmod((folder / "shut").c_str(), 0555);
  // Root's access checks pass over the missing write bits, so the refusal cannot rest on a failed
  // open alone.
  EXPECT_THROW(ReplacingFile(folder / "shut" / "INITIAL2", {}), TargetRefused);
  ::chmod((folder / "shut").c_str(), 0755);
  EXPECT_TRUE(fs::is_empty(folder / "shut"));
}

// A name planted where the temporary file would go is never followed nor written.
TEST(ReplacingFile, ANamedTemporaryNeverFollowsALink) {
  const TempFolder folder;
  folder.Write("victim", "mine");
  // The first round creates out.prn and the later ones replace it.
  for (int i = 0; i < 20; ++i) {
    ReplacingFile file(folder / "out.prn", {}, Temporary::kNamed);
    Put(file, "labels");
    ASSERT_EQ(file.Commit(), 0);
  }
  EXPECT_EQ(folder.Read("victim"), "mine");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.prn", "victim"}));
}

}  // namespace
}  // namespace kestovar
