// What the program reads is what its printers never write over: its image drives and its
// data folder's files, but for the files the printers themselves write into.
#include "host/program_inputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

struct stat StatusOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status;
}

TEST(ProgramInputs, TheImagesAndTheDataFilesButNotThePrintersOwn) {
  const TempFolder folder;
  fs::create_directory(folder / "data");
  folder.Write("data/INITIAL2", "parameters");
  folder.Write("data/lpt1.prn", "labels");
  folder.Write("a.img", "an image");
  folder.Write("elsewhere.prn", "mine");
  MachineSetup setup;
  setup.drives = {{'A', folder / "a.img"}, {'C', folder / "data"}};
  setup.dataFolder = folder / "data";
  setup.printers = {{1, (folder / "data" / "lpt1.prn").string()}};
  const RunInputs inputs = ProgramInputs(setup);
  EXPECT_TRUE(inputs.Holds(StatusOf(folder / "a.img")));
  EXPECT_TRUE(inputs.Holds(StatusOf(folder / "data" / "INITIAL2")));
  EXPECT_FALSE(inputs.Holds(StatusOf(folder / "data" / "lpt1.prn")));
  EXPECT_FALSE(inputs.Holds(StatusOf(folder / "elsewhere.prn")));
}

}  // namespace
}  // namespace kestovar::testing
