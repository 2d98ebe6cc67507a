#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

constexpr int kTerminalColumns = 80;

// Columns a line takes on a terminal: one for each character, however many bytes it has.
int Columns(const std::string& line) {
  int columns = 0;
  for (const char byte : line) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

// A line that is one word, such as a folder's path, cannot be wrapped.
bool OneWord(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos || line.find(' ', first) == std::string::npos;
}

// Each command's help, the options others add included, reads on an 80-column terminal.
TEST(HelpWidth, EveryCommandsHelpFitsEightyColumns) {
  for (const char* command : {"kestovar", "kestovar-render", "kestovar-batch"}) {
    SCOPED_TRACE(command);
    const std::string help =
        CommandOutput(ShellQuoted(std::string(KESTOVAR_BINARY_DIR "/") + command) + " --help");
    ASSERT_NE(help.find("Usage: "), std::string::npos) << help;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
      if (OneWord(line)) continue;
      EXPECT_LE(Columns(line), kTerminalColumns) << Columns(line) << " columns: " << line;
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
