// The installed command as a user runs it: its exit status and what it says where.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBatch = KESTOVAR_BINARY_DIR "/kestovar-batch";

std::string Content(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int RunBatch(const std::string& arguments, const TempFolder& folder) {
  const std::string command = "cd '" + folder.Path().string() +
                              "' && HOME=. XDG_DATA_HOME= " + kBatch + " " + arguments +
                              " >report 2>errors";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BatchProcess, TheSummaryGoesToOutputAndABadArgumentToErrors) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "disk");
  folder.Write("disk/A.TXT", "x");
  EXPECT_EQ(RunBatch("--date 1987-05-18 -o labels.prn disk", folder), 0);
  EXPECT_EQ(Content(folder.Path() / "report"), "1 image, 1 label, 0 refused\n");
  EXPECT_EQ(Content(folder.Path() / "errors"), "") << "no progress line off a terminal";
  EXPECT_NE(Content(folder.Path() / "labels.prn").find("A.TXT"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder.Path() / ".local/share/kestovar/INITIAL2"));

  EXPECT_EQ(RunBatch("-o more.prn disk nothing.img", folder), 2);
  EXPECT_EQ(Content(folder.Path() / "errors"),
            "kestovar-batch: nothing.img: no such image or folder\n");
  EXPECT_FALSE(fs::exists(folder.Path() / "more.prn"));

  EXPECT_EQ(RunBatch("--help", folder), 0);
  EXPECT_NE(Content(folder.Path() / "report").find("Usage: kestovar-batch"), std::string::npos);
}

}  // namespace
}  // namespace kestovar::testing
