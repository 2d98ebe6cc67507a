/*
 * Runs HostDrives over real temporary folders: host files are prepared, a DOS-style operation is
 * called, and the content, the failure number or the names left in the folder are compared.
 * Reading goes from OpenFile through WholeSource; saving goes from CreateFile through Send to
 * Close, and the host file must stay as it was until Close succeeds. Failures arrive as
 * exceptions, which FailureOf turns into numbers. Several tests change process-wide or folder
 * state, such as file modes, the file size limit or the selected drive, so the order of their
 * steps matters.
 */
#include "host/drives/host_drives.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <functional>

#include "files/named_temporaries.h"
#include "platform/failure.h"
#include "support/failures.h"
#include "support/interrupted_calls.h"
#include "support/ordinary_user.h"
#include "support/temp_folder.h"
#include "support/whole_source.h"

namespace kestovar {
namespace {

using testing::AsOrdinaryUser;
using testing::FailureOf;
using testing::TempFolder;
using testing::WholeSource;
namespace fs = std::filesystem;

// Passes the string's own bytes with their length, so no terminating null reaches the sink. The
// view points into the argument and is good only during the call.
void Send(ByteSink& sink, const std::string& text) {
  sink.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// GoogleTest builds a new fixture for each test, so files, modes and the selected drive don't
// carry over. The map covers three situations: A and B have folders, D is mapped to a path that
// does not exist, and C is not mapped.
class HostDrivesTest : public ::testing::Test {
 protected:
  TempFolder a_;
  TempFolder b_;
  // Must stay below the two folders: members are initialised in declaration order, and this one
  // reads their paths.
  HostDrives drives_{{{'A', a_.Path()}, {'B', b_.Path()}, {'D', a_ / "missing"}}, 'A'};
};

TEST_F(HostDrivesTest, ListsRegularFilesByShortNameInByteOrder) {
  for (const char* name : {"readme.txt", "AUTOEXEC.BAT", "DATA", "A_B.C", "My Long Name.text",
                           "archive.tar.gz", "A-B.C", ".hidden"}) {
    a_.Write(name, "x");
  }
  // Entries that must not be listed: a directory, a link to a directory and a link to nothing. The
  // link to DATA leads to a regular file, so it is listed under its own name.
  fs::create_directory(a_ / "SUBDIR");
  fs::create_directory_symlink(a_ / "SUBDIR", a_ / "DIRLINK");
  fs::create_symlink(a_ / "DATA", a_ / "link.txt");
  fs::create_symlink(a_ / "nowhere", a_ / "BROKEN");

  std::vector<std::string> listed;
  // Names come padded with spaces to 8 characters and extensions to 3; the bar keeps that padding
  // visible in the comparison.
  for (const DirectoryEntry& entry : drives_.ListFiles()) {
    listed.push_back(entry.name + "|" + entry.extension);
  }
  // Byte order puts '_' (0x5F) after the capital letters, so A_B follows AUTOEXEC, while '-'
  // (0x2D) puts A-B first. "My Long Name.text" loses its spaces, keeps six letters before ~1 and
  // has its extension cut to TEX; "archive.tar.gz" takes only the last extension.
  const std::vector<std::string> expected = {"A-B     |C  ", "ARCHIV~1|GZ ", "AUTOEXEC|BAT",
                                             "A_B     |C  ", "DATA    |   ", "LINK    |TXT",
                                             "MYLONG~1|TEX", "README  |TXT"};
  EXPECT_EQ(listed, expected);
}

TEST_F(HostDrivesTest, EmptyFolderListsNothing) { EXPECT_TRUE(drives_.ListFiles().empty()); }

TEST_F(HostDrivesTest, OpensHostFilesThroughTheirShortNamesInAnyCase) {
  a_.Write("readme.txt", "read me");
  a_.Write("My Long Name.text", "long");
  b_.Write("INITIAL2", "on B");
  EXPECT_EQ(WholeSource(drives_.OpenFile("README.TXT")), "read me");
  EXPECT_EQ(WholeSource(drives_.OpenFile("ReadMe.Txt")), "read me");
  EXPECT_EQ(WholeSource(drives_.OpenFile("a:readme.txt")), "read me");
  EXPECT_EQ(WholeSource(drives_.OpenFile("mylong~1.tex")), "long");
  EXPECT_EQ(WholeSource(drives_.OpenFile("B:INITIAL2")), "on B");
  EXPECT_EQ(drives_.CurrentDrive(), 0);  // a drive prefix does not change the current drive
}

TEST_F(HostDrivesTest, NamesNeverReachOutsideTheFolder) {
  fs::create_directory(a_ / "inner");
  TempFolder outside;
  outside.Write("SECRET", "secret");
  a_.Write("SECRET", "own");
  // The drive's folder lies inside a_, so "../SECRET" would reach a_'s file if the name were
  // simply joined to the path. An absolute name is tried too, because joining one with the
  // filesystem library's / discards the folder on the left.
  HostDrives inner({{'A', a_ / "inner"}}, 'A');
  const std::string up = "../" + a_.Path().filename().string();
  for (const std::string& name : {std::string("../SECRET"), std::string("..\\SECRET"),
                                  (outside / "SECRET").string(), up + "/SECRET"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FailureOf([&] { inner.OpenFile(name); }), kBadFileName);
    EXPECT_EQ(FailureOf([&] { inner.CreateFile(name); }), kBadFileName);
  }
  // The long name of a host file is no DOS name either.
  a_.Write("My Long Name.text", "long");
  EXPECT_EQ(FailureOf([&] { drives_.OpenFile("My Long Name.text"); }), kBadFileName);
  // The failure number alone would not show that CreateFile left the files alone, so their
  // contents are compared as well.
  EXPECT_EQ(a_.Read("SECRET"), "own");
  EXPECT_EQ(outside.Read("SECRET"), "secret");
}

TEST_F(HostDrivesTest, FailuresOfMissingDrivesFilesAndNames) {
  fs::create_directory(a_ / "SUBDIR");
  fs::create_symlink(a_ / "nowhere", a_ / "BROKEN");
  struct Case {
    const char* what;
    std::function<void()> operation;
    int failure;
  };
  // An unmapped drive and a mapped one whose folder is missing give the same failure. The last
  // case fixes the order of the checks: C is unmapped, yet the bad name is what gets reported.
  const std::vector<Case> cases = {
      {"read on an unmapped drive", [&] { drives_.OpenFile("C:INITIAL2"); }, kDiskNotReady},
      {"write on an unmapped drive", [&] { drives_.CreateFile("Z:INITIAL2"); }, kDiskNotReady},
      {"read on a missing folder", [&] { drives_.OpenFile("D:INITIAL2"); }, kDiskNotReady},
      {"write on a missing folder", [&] { drives_.CreateFile("D:INITIAL2"); }, kDiskNotReady},
      {"a file that is not there", [&] { drives_.OpenFile("INITIAL2"); }, kFileNotFound},
      {"a subdirectory is no file", [&] { drives_.OpenFile("SUBDIR"); }, kFileNotFound},
      {"a broken link is no file", [&] { drives_.OpenFile("BROKEN"); }, kFileNotFound},
      {"a bad name", [&] { drives_.OpenFile("A.B.C"); }, kBadFileName},
      {"a bad name on a missing drive", [&] { drives_.OpenFile("C:A*"); }, kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailureOf(c.operation), c.failure);
  }
}

TEST_F(HostDrivesTest, ListingAMissingOrUnmappedCurrentDriveIsNotReady) {
  // Construction accepts a start drive without a mapping; the failure comes only when the folder
  // is needed.
  HostDrives unmapped({{'B', b_.Path()}}, 'A');
  EXPECT_EQ(FailureOf([&] { unmapped.ListFiles(); }), kDiskNotReady);
  drives_.SelectDrive(3);  // D, mapped to a folder that is not there
  EXPECT_EQ(drives_.CurrentDrive(), 3);
  EXPECT_EQ(FailureOf([&] { drives_.ListFiles(); }), kDiskNotReady);
}

TEST_F(HostDrivesTest, UnreadableFolderIsAMediaError) {
  a_.Write("DATA", "x");
  // Without the read bit the folder can be entered but not listed. Root is normally exempt from
  // that check, hence the ordinary user below.
  fs::permissions(a_.Path(), fs::perms::owner_write | fs::perms::owner_exec);
  EXPECT_EQ(AsOrdinaryUser(a_.Path(), [&] { return FailureOf([&] { drives_.ListFiles(); }); }),
            kDiskMediaError);
}

TEST_F(HostDrivesTest, ReadOnlyFolderOrFileIsWriteProtected) {
  a_.Write("LOCKED", "old");
  fs::permissions(a_ / "LOCKED", fs::perms::owner_read);
  // A file without write permission bits is read-only for root as well.
  EXPECT_EQ(FailureOf([&] { drives_.CreateFile("LOCKED"); }), kDiskWriteProtect);
  EXPECT_EQ(
      AsOrdinaryUser(a_.Path(), [&] { return FailureOf([&] { drives_.CreateFile("LOCKED"); }); }),
      kDiskWriteProtect);
  EXPECT_EQ(a_.Read("LOCKED"), "old");

  // The mode is now taken from the folder rather than the file: creating a name needs write
  // permission on the folder. Execute permission stays, so the existence check below can still
  // look inside.
  fs::permissions(a_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(
      AsOrdinaryUser(a_.Path(), [&] { return FailureOf([&] { drives_.CreateFile("NEW"); }); }),
      kDiskWriteProtect);
  EXPECT_FALSE(fs::exists(a_ / "NEW"));
}

TEST_F(HostDrivesTest, NewFileTakesTheDosNameInUpperCase) {
  // The prefix sends the file to B although A is the current drive, and the lower-case name is
  // stored in capitals.
  auto sink = drives_.CreateFile("b:new.txt");
  Send(*sink, "new");
  sink->Close();
  EXPECT_EQ(b_.Names(), std::set<std::string>{"NEW.TXT"});
  EXPECT_EQ(b_.Read("NEW.TXT"), "new");
}

TEST_F(HostDrivesTest, ReplacingKeepsTheHostNameAndPermissions) {
  a_.Write("readme.txt", "old content that is longer");
  fs::permissions(a_ / "readme.txt",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  auto sink = drives_.CreateFile("README.TXT");
  // Shorter than the old text, so writing over the old file in place would leave a tail of it
  // behind.
  Send(*sink, "new");
  EXPECT_EQ(a_.Read("readme.txt"), "old content that is longer");  // nothing changes before Close
  sink->Close();
  EXPECT_EQ(a_.Names(), std::set<std::string>{"readme.txt"});
  EXPECT_EQ(a_.Read("readme.txt"), "new");
  EXPECT_EQ(fs::status(a_ / "readme.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(HostDrivesTest, SinkDroppedWithoutCloseLeavesTheOldFile) {
  a_.Write("INITIAL2", "old");
  {
    // The block ends the sink's life without Close, so its destructor must abandon the save and
    // leave no extra name in the folder.
    auto sink = drives_.CreateFile("INITIAL2");
    Send(*sink, "half written");
  }
  EXPECT_EQ(a_.Names(), std::set<std::string>{"INITIAL2"});
  EXPECT_EQ(a_.Read("INITIAL2"), "old");
}

// A save's new content has no name until it is complete: one killed midway leaves nothing,
// and one going on shows nothing in the folder, a hidden file of the user's left alone.
TEST_F(HostDrivesTest, ASaveKilledMidwayLeavesNothing) {
  a_.Write("INITIAL2", "old");
  a_.Write(".kestovar-notes", "mine");
  const std::set<std::string> before = a_.Names();
  // The child works on a copy of the fixture, but on the same folder. SIGKILL cannot be caught and
  // runs no destructors, so nothing in the child gets a chance to tidy up.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto sink = drives_.CreateFile("INITIAL2");
    Send(*sink, "half written");
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells the intended kill from a child that ended earlier in some other way, which would make
  // the checks below meaningless.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(a_.Names(), before);
  auto going = drives_.CreateFile("INITIAL2");
  Send(*going, "new");
  EXPECT_EQ(a_.Names(), before);
  // Called in the middle of a live save: it must neither spoil the Close that follows nor take the
  // user's hidden file.
  RemoveTemporaryFiles();
  going->Close();
  EXPECT_EQ(a_.Read("INITIAL2"), "new");
  EXPECT_EQ(a_.Read(".kestovar-notes"), "mine");
  EXPECT_EQ(a_.Names(), before);
}

// A folder without write permission is a write-protected diskette, for root too.
TEST_F(HostDrivesTest, AReadOnlyFolderIsWriteProtected) {
  a_.Write("INITIAL2", "old");
  ::chmod(a_.Path().c_str(), 0555);
  // No ordinary user is needed here: the refusal has to come from the folder's mode even where
  // root could write. It covers replacing an existing file as well as adding one.
  EXPECT_EQ(FailureOf([&] { drives_.CreateFile("INITIAL2"); }), kDiskWriteProtect);
  EXPECT_EQ(FailureOf([&] { drives_.CreateFile("NEW"); }), kDiskWriteProtect);
  ::chmod(a_.Path().c_str(), 0755);
  EXPECT_EQ(a_.Names(), std::set<std::string>{"INITIAL2"});
  EXPECT_EQ(a_.Read("INITIAL2"), "old");
}

// Makes every write beyond a few bytes fail, as a full disk would, for one test.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
  // process; once ignored, the write fails with an error instead. Only the soft limit is lowered,
  // so the old value can be restored without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

TEST_F(HostDrivesTest, WriteFailingMidwayLeavesTheOldFileWhole) {
  a_.Write("INITIAL2", "old");
  auto sink = drives_.CreateFile("INITIAL2");
  {
    // The limit holds for the whole process, so the block keeps it to the one write: 5000 bytes
    // against 1000 must fail partway. It is lifted before Close, which still has to report the
    // earlier failure.
    FileSizeLimit limit(1000);
    EXPECT_EQ(FailureOf([&] { Send(*sink, std::string(5000, 'x')); }), kDiskFull);
  }
  // The failed file is never put in place, not even by a later Close.
  EXPECT_EQ(FailureOf([&] { sink->Close(); }), kDiskFull);
  EXPECT_EQ(a_.Names(), std::set<std::string>{"INITIAL2"});
  EXPECT_EQ(a_.Read("INITIAL2"), "old");
}

// A signal that arrives during the save's last steps interrupts them; they are made again.
TEST_F(HostDrivesTest, InterruptedSyncAndRenameAreMadeAgain) {
  a_.Write("INITIAL2", "old");
  auto sink = drives_.CreateFile("INITIAL2");
  Send(*sink, "new");
  // Two interruptions of each call, so a single retry would not be enough.
  testing::InterruptNextCalls(testing::Call::kFsync, 2);
  testing::InterruptNextCalls(testing::Call::kRenameat, 2);
  sink->Close();
  // Without this check the test would also pass if Close never made the calls that were to be
  // interrupted.
  EXPECT_EQ(testing::InterruptionsLeft(testing::Call::kFsync), 0);
  EXPECT_EQ(testing::InterruptionsLeft(testing::Call::kRenameat), 0);
  EXPECT_EQ(a_.Names(), std::set<std::string>{"INITIAL2"});
  EXPECT_EQ(a_.Read("INITIAL2"), "new");
}

TEST_F(HostDrivesTest, CloseFailingRemovesTheTemporaryFile) {
  auto sink = drives_.CreateFile("NEW");
  Send(*sink, "new");
  // Made after CreateFile, so the clash is first met when Close puts the file in place.
  fs::create_directory(a_ / "NEW");  // a file cannot be renamed over a directory
  EXPECT_EQ(FailureOf([&] { sink->Close(); }), kDiskMediaError);
  EXPECT_EQ(a_.Names(), std::set<std::string>{"NEW"});
  EXPECT_TRUE(fs::is_directory(a_ / "NEW"));
}

TEST_F(HostDrivesTest, SelectDriveChangesOnlyToMappedDrives) {
  EXPECT_EQ(drives_.CurrentDrive(), 0);
  // The result is not the number of mapped drives: A, B and D give 5, while A and H further down
  // give 8, the position of H.
  EXPECT_EQ(drives_.SelectDrive(1), 5);
  EXPECT_EQ(drives_.CurrentDrive(), 1);
  // The same 5 comes back for a refused drive, so only CurrentDrive tells whether the change
  // happened.
  EXPECT_EQ(drives_.SelectDrive(2), 5);  // C does not exist
  EXPECT_EQ(drives_.CurrentDrive(), 1);
  // Numbers outside 0 to 25 are ignored without a failure.
  drives_.SelectDrive(26);
  drives_.SelectDrive(-1);
  EXPECT_EQ(drives_.CurrentDrive(), 1);
  b_.Write("ONB", "b");
  // Stops the test here if the list is empty, as the next line indexes its first entry.
  ASSERT_EQ(drives_.ListFiles().size(), 1u);
  EXPECT_EQ(drives_.ListFiles()[0].name, "ONB     ");
  EXPECT_EQ(WholeSource(drives_.OpenFile("ONB")), "b");

  HostDrives far({{'A', a_.Path()}, {'h', b_.Path()}}, 'a');
  EXPECT_EQ(far.SelectDrive(7), 8);
  EXPECT_EQ(far.CurrentDrive(), 7);
}

TEST_F(HostDrivesTest, FreeSpaceOfMappedFolders) {
  // Drives are numbered differently here than in SelectDrive: 0 is the current drive, 1 is A and 2
  // is B.
  for (int drive : {0, 1, 2}) {
    SCOPED_TRACE(drive);
    const std::optional<FreeSpace> space = drives_.GetFreeSpace(drive);
    ASSERT_TRUE(space.has_value());
    EXPECT_EQ(space->bytesPerSector, 512);
    const int spc = space->sectorsPerCluster;
    // A power of two shares no bit with the number below it: 8 & 7 is 0, but 6 & 5 is 4.
    EXPECT_TRUE(spc >= 1 && spc <= 128 && (spc & (spc - 1)) == 0) << spc;
    EXPECT_GT(space->totalClusters, 0);
    // Counts must fit in 16 bits. With at most 128 sectors of 512 bytes to a cluster, the largest
    // size that can be told is just under 4 GiB, however big the host disk is.
    EXPECT_LE(space->totalClusters, 65535);
    EXPECT_GE(space->availableClusters, 0);
    EXPECT_LE(space->availableClusters, space->totalClusters);
  }
  EXPECT_FALSE(drives_.GetFreeSpace(3).has_value());  // C is not mapped
  EXPECT_FALSE(drives_.GetFreeSpace(4).has_value());  // D's folder is missing
  EXPECT_FALSE(drives_.GetFreeSpace(27).has_value());
  EXPECT_FALSE(drives_.GetFreeSpace(-1).has_value());
}

}  // namespace
}  // namespace kestovar
