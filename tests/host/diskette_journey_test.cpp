/*
 * Runs the real program on diskette images. The first test drives a whole label job inside tmux
 * and compares the bytes sent to the printer file with a stream built from the expected names. The
 * second needs no terminal, because the program must give up before it draws anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fat/diskette_image.h"
#include "host/temp_folder.h"
#include "printing/label_stream.h"
#include "program_session.h"

namespace kestovar::testing {
namespace {

// Drive A on a diskette image in a real terminal, the shipped data on drive C.
struct DisketteJourney : ::testing::Test {
  TempFolder driveC, printer;

  // The data files are copied so that the program works on its own set and not on the one in the
  // build folder.
  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
    for (const auto& entry : std::filesystem::directory_iterator(KESTOVAR_BINARY_DIR "/data")) {
      std::filesystem::copy_file(entry.path(), driveC / entry.path().filename().string());
    }
  }
};

// The names must follow the directory's order. They are added from N40 down to N01, so a sorted
// listing would fail.
TEST_F(DisketteJourney, PrintsTheNamesInTheImagesOwnOrder) {
  DisketteImage image;
  image.Mtool("mlabel", "::ARCHIVE");
  image.Mtool("mmd", "::SUBDIR");
  std::vector<std::string> names;
  for (int i = 40; i >= 1; --i) {
    char name[16];
    // Numbers divisible by 3 get no extension: N40.TXT, N39, N38.TXT. Both forms of name thus
    // reach the labels.
    std::snprintf(name, sizeof name, "N%02d%s", i, i % 3 == 0 ? "" : ".TXT");
    image.Add(name, name);
    names.push_back(name);
  }
  // The hidden file, the deleted one, the volume label and the subdirectory must all stay out of
  // the list. The 40 numbered names and the long one make the 41 that the screen reports.
  image.Add("HIDDEN.SYS", "h");
  image.Mtool("mattrib", "+h ::HIDDEN.SYS");
  image.Add("GONE.TXT", "g");
  image.Mtool("mdel", "::GONE.TXT");
  image.Add("Long name here.txt", "l");
  names.push_back("LONGNA1.TXT");  // the capture drops the tilde of the alias LONGNA~1.TXT

  const std::filesystem::path lpt1 = printer / "lpt1.prn";
  ProgramSession program({image.Path(), driveC.Path(), lpt1});
  const ScreenText done = program.RunLabelJob();
  EXPECT_EQ(done.Row(13), "                      │   Printing 41  Filenames to Label  │");

  JobLayout job;
  job.names = names;
  job.date = true;
  job.labels = {"NNNNNNNNN", "-HNNNNNNNN"};
  EXPECT_EQ(ReadWholeFile(lpt1), ExpectedStream(BytesOfType(1), job));
}

// The text is 32 bytes long, far less than a boot sector of 512.
TEST(DisketteStart, AFileThatIsNoDisketteIsRefusedBeforeTheScreen) {
  TempFolder folder;
  folder.Write("notes.img", "these are notes, not a diskette\n");
  const std::string command = ShellQuoted(KESTOVAR_BINARY_DIR "/kestovar") +
                              " --drive A=" + ShellQuoted((folder / "notes.img").string()) +
                              " --drive C=" + ShellQuoted(folder.Path().string()) +
                              " --lpt 1= 2>&1 </dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[1024];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  // pclose returns a wait status, which has to be taken apart before the exit code can be
  // compared.
  const int status = ::pclose(pipe);
  EXPECT_EQ(output, "kestovar: --drive A: '" + (folder / "notes.img").string() +
                        "' is not a FAT12 or FAT16 diskette image: too short for a boot sector\n");
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace kestovar::testing
