/*
 * Checks where the per-user data folder lies and how it is filled from the shipped files. The
 * location is worked out from two strings passed in, so those tests touch neither the environment
 * nor the disk. The seeding tests use two temporary folders, one as the source and one as the
 * user's home.
 */
#include "host/data_folder.h"

#include <gtest/gtest.h>

#include <set>

#include "support/temp_folder.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The first argument stands for XDG_DATA_HOME and the second for HOME. Without a usable value in
// either there is no folder, and an empty HOME counts as none.
TEST(DataFolder, FollowsXdgDataHomeElseHome) {
  EXPECT_EQ(DataFolder("/x/data", "/home/u"), fs::path("/x/data/kestovar"));
  EXPECT_EQ(DataFolder(nullptr, "/home/u"), fs::path("/home/u/.local/share/kestovar"));
  // A relative XDG_DATA_HOME does not count.
  EXPECT_EQ(DataFolder("data", "/home/u"), fs::path("/home/u/.local/share/kestovar"));
  EXPECT_EQ(DataFolder("/x/data", nullptr), fs::path("/x/data/kestovar"));
  EXPECT_EQ(DataFolder(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(DataFolder(nullptr, ""), std::nullopt);
}

TEST(DataFolder, TheShippedFilesAreTheParameterFileAndTenHelpScreens) {
  const std::vector<std::string> names = ShippedFileNames();
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names.front(), "INITIAL2");
  EXPECT_EQ(names[1], "F01.HLP");
  EXPECT_EQ(names.back(), "F10.HLP");
}

// Ships just three of the eleven names, plus a README that is not among them. The target's parent,
// share, does not exist at first either.
struct SeedFixture : ::testing::Test {
  TempFolder shipped;
  TempFolder home;
  fs::path folder = home / "share/kestovar";

  void SetUp() override {
    shipped.Write("INITIAL2", "shipped parameters");
    shipped.Write("F01.HLP", "shipped help 1");
    shipped.Write("F02.HLP", "shipped help 2");
    shipped.Write("README", "not a shipped file");
  }
};

// Shipped files that are absent, such as F03.HLP, are passed over without an error, and README is
// not copied because it is not on the list.
TEST_F(SeedFixture, AMissingFolderIsCreatedWithTheShippedFilesThatExist) {
  SeedDataFolder(folder, shipped.Path());
  EXPECT_EQ(home.Read("share/kestovar/INITIAL2"), "shipped parameters");
  EXPECT_EQ(home.Read("share/kestovar/F02.HLP"), "shipped help 2");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"INITIAL2", "F01.HLP", "F02.HLP"}));
}

// Names are compared without regard to case, so f01.hlp keeps F01.HLP from being added. Seeding
// twice shows that a repeated start changes nothing, while the missing F02.HLP is still filled in.
TEST_F(SeedFixture, FilesAlreadyThereAreNeverReplaced) {
  fs::create_directories(folder);
  home.Write("share/kestovar/INITIAL2", "the user's parameters");
  home.Write("share/kestovar/f01.hlp", "the user's help");
  SeedDataFolder(folder, shipped.Path());
  SeedDataFolder(folder, shipped.Path());
  EXPECT_EQ(home.Read("share/kestovar/INITIAL2"), "the user's parameters");
  EXPECT_EQ(home.Read("share/kestovar/f01.hlp"), "the user's help");
  EXPECT_FALSE(fs::exists(folder / "F01.HLP")) << "a second copy under another case";
  EXPECT_EQ(home.Read("share/kestovar/F02.HLP"), "shipped help 2");
}

// Unlike SeedDataFolderProblem, this call lets the filesystem error through to its caller.
TEST_F(SeedFixture, AFolderThatCannotBeMadeIsAnError) {
  home.Write("share", "a file where the folder should be");
  EXPECT_THROW(SeedDataFolder(folder, shipped.Path()), fs::filesystem_error);
}

}  // namespace
}  // namespace kestovar
