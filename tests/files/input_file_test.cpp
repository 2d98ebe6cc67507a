// What a command reads whole must be a file: a FIFO nobody writes, a device that never ends or
// a folder is refused at once in one line, never waited for.
#include "files/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/diskette_image.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

TEST(InputFile, OnlyARegularFileIsOpened) {
  const TempFolder folder;
  folder.Write("list.txt", "a.img\n");
  ::mkfifo((folder / "fifo").c_str(), 0600);
  const struct {
    fs::path path;
    std::string refusal;
  } cases[] = {
      {folder / "list.txt", ""},
      {folder / "fifo", (folder / "fifo").string() + ": a FIFO, not a file to read"},
      {"/dev/zero", "/dev/zero: a device, not a file to read"},
      {folder.Path(), folder.Path().string() + ": a folder, not a file to read"},
      {folder / "missing", (folder / "missing").string() + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    const InputFile input = OpenInputFile(c.path);
    EXPECT_EQ(input.refusal, c.refusal);
    EXPECT_EQ(input.file.Valid(), c.refusal.empty()) << c.path;
  }
}

// The commands: each input a FIFO that nobody writes. The timeout only stops a hang.
TEST(InputFile, ACommandRefusesAFifoAsItsInputAtOnce) {
  const TempFolder folder;
  ::mkfifo((folder / "fifo").c_str(), 0600);
  fs::create_directory(folder / "disk");
  folder.Write("disk/A.TXT", "x");
  folder.Write("params", "0\r\n1\r\n0\r\nLPT1\r\nC\r\n");
  const std::string batch = std::string(KESTOVAR_BINARY_DIR) + "/kestovar-batch ";
  const struct {
    std::string command;
    int status;
  } cases[] = {
      {batch + "--params fifo -o out.prn disk", 2},
      {batch + "--params params --files-from fifo -o out.prn", 2},
      {batch + "--params params -o out.prn fifo", 2},
      {std::string(KESTOVAR_BINARY_DIR) + "/kestovar-render fifo out.pdf", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const CommandResult result = RunShellCommand("cd " + Quote(folder.Path().string()) +
                                                 " && timeout 20 " + c.command + " 2>&1");
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_NE(result.output.find("fifo"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(folder / "out.prn"));
    EXPECT_FALSE(fs::exists(folder / "out.pdf"));
  }
}

// A PDF to standard output is drawn in memory: no temporary folder is needed, and one that is
// missing or a file changes nothing.
TEST(InputFile, APdfToStandardOutputNeedsNoTemporaryFolder) {
  const TempFolder folder;
  fs::create_directory(folder / "disk");
  folder.Write("disk/A.TXT", "x");
  folder.Write("params", "0\r\n1\r\n0\r\nLPT1\r\nC\r\n");
  folder.Write("a-file", "x");
  for (const fs::path& temporary : {folder / "missing", folder / "a-file"}) {
    const CommandResult result = RunShellCommand(
        "cd " + Quote(folder.Path().string()) + " && TMPDIR=" + Quote(temporary.string()) + " " +
        KESTOVAR_BINARY_DIR +
        "/kestovar-batch --params params --format pdf -o - disk 2>/dev/null | head -c 5");
    EXPECT_EQ(result.output, "%PDF-") << temporary.string();
  }
}

}  // namespace
}  // namespace kestovar::testing
