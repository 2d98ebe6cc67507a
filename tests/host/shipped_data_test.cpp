/*
 * Checks which folder is taken for the shipped data and how the help text reports it. Most checks
 * call the functions directly, on temporary folders or on plain paths; the last test runs the
 * built program with --help and so needs its build tree.
 */
#include "host/shipped_data.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutput;
using testing::TempFolder;

TEST(ShippedData, LiesBesideABuildTreeProgramElseInTheInstalledShareFolder) {
  TempFolder root;
  fs::create_directories(root / "build/data");
  root.Write("build/data/INITIAL2", "parameters");
  EXPECT_EQ(ShippedDataFolder(root / "build/kestovar"), root / "build/data");

  // Installed: bin/ holds only programs; a data/ folder without the parameter file is not ours.
  fs::create_directories(root / "usr/bin/data");
  // The share folder is not created in this test: the answer is worked out from the program's path
  // alone.
  EXPECT_EQ(ShippedDataFolder(root / "usr/bin/kestovar"), root / "usr/share/kestovar/shipped");
  EXPECT_EQ(ShippedDataFolder("/opt/k/bin/kestovar"), fs::path("/opt/k/share/kestovar/shipped"));

  // An empty program path gives an empty folder, which the help reports as not known.
  EXPECT_EQ(ShippedDataFolder(fs::path()), fs::path());
}

TEST(ShippedData, TheHelpNamesTheFolderAndSaysWhenItIsMissing) {
  TempFolder folder;
  EXPECT_EQ(ShippedDataHelp(folder.Path()),
            "Shipped data (INITIAL2 and the help screens F01.HLP to F10.HLP):\n  " +
                folder.Path().string() + "\n");
  EXPECT_NE(ShippedDataHelp(folder / "gone").find((folder / "gone").string() + " (missing)\n"),
            std::string::npos);
  EXPECT_NE(ShippedDataHelp(fs::path()).find("(not known)"), std::string::npos);
}

TEST(ShippedData, TheBuiltProgramUsesTheDataOfItsBuildTree) {
  const std::string help = CommandOutput("'" KESTOVAR_BINARY_DIR "/kestovar' --help");
  // The line end right after the path matters: with " (missing)" behind it the text would not
  // match.
  EXPECT_NE(help.find("\n  " +
                      (fs::path(KESTOVAR_BINARY_DIR) / "data").lexically_normal().string() + "\n"),
            std::string::npos)
      << help;
}

}  // namespace
}  // namespace kestovar
