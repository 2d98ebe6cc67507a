// A per-user data folder that cannot be made is said in the command's own words.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/data_folder.h"
#include "support/ordinary_user.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// An empty answer means the folder exists and has been seeded. The two failures have different
// causes: a plain file standing where a parent folder should be, and a parent that may be read but
// not written (mode 0555).
TEST(DataFolderProblem, SaysWhichFolderCannotBeMadeAndWhy) {
  TempFolder shipped;
  shipped.Write("INITIAL2", "shipped parameters");
  TempFolder home;
  home.Write("file", "a file where a folder should be");
  fs::create_directories(home / "locked");
  fs::permissions(home / "locked", fs::perms(0555));
  EXPECT_EQ(
      SeedDataFolderProblem(home / "file/kestovar", shipped.Path()),
      "cannot make the data folder " + (home / "file/kestovar").string() + ": Not a directory");
  const fs::path locked = home / "locked/kestovar";
  // The superuser is not held back by permission bits, so this case runs as an ordinary user. The
  // comparison comes back as a number, 0 for the expected text.
  const int status = AsOrdinaryUser(home.Path(), [&] {
    return SeedDataFolderProblem(locked, shipped.Path()) ==
                   "cannot make the data folder " + locked.string() + ": Permission denied"
               ? 0
               : 1;
  });
  EXPECT_EQ(status, 0);
  // Neither made nor made/kestovar exists beforehand; both levels are created.
  EXPECT_EQ(SeedDataFolderProblem(home / "made/kestovar", shipped.Path()), "");
  EXPECT_EQ(home.Read("made/kestovar/INITIAL2"), "shipped parameters");
}

// With .local being a file, the default folder below HOME cannot be made. Standard error goes to a
// file, apart from the terminal's screen, and is read after the program has ended.
TEST(DataFolderProblem, TheProgramSaysItInOneLineAndEndsWithStatus2) {
  if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
  TempFolder home;
  home.Write(".local", "a file where a folder should be");
  TmuxServer tmux;
  tmux.Start("HOME=" + ShellQuoted(home.Path().string()) +
             " XDG_DATA_HOME= " + ShellQuoted(KESTOVAR_BINARY_DIR "/kestovar") + " 2>" +
             ShellQuoted((home / "errors").string()));
  EXPECT_EQ(tmux.WaitForExit(std::chrono::seconds(20)), 2);
  EXPECT_EQ(home.Read("errors"), "kestovar: cannot make the data folder " +
                                     (home / ".local/share/kestovar").string() +
                                     ": Not a directory\n");
}

}  // namespace
}  // namespace kestovar::testing
