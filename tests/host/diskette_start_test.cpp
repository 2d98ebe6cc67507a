/*
 * Starts the program through a shell with a text file as drive A and expects one line of complaint
 * and exit status 2.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/program_session.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

TEST(DisketteStart, AFileThatIsNoDisketteIsRefusedBeforeTheScreen) {
  TempFolder folder;
  folder.Write("notes.img", "these are notes, not a diskette\n");
  // Standard error joins the pipe and input comes from /dev/null, so no terminal is needed.
  // Comparing the whole output also proves that no screen drawing came before the message.
  const std::string command = ShellQuoted(KESTOVAR_BINARY_DIR "/kestovar") +
                              " --drive A=" + ShellQuoted((folder / "notes.img").string()) +
                              " --drive C=" + ShellQuoted(folder.Path().string()) +
                              " --lpt 1= 2>&1 </dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[1024];
  // Reads until the end of the pipe; the child could otherwise block on a full pipe while pclose
  // waits for it.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(output, "kestovar: --drive A: '" + (folder / "notes.img").string() +
                        "' is not a FAT12 or FAT16 diskette image: too short for a boot sector\n");
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace kestovar::testing
