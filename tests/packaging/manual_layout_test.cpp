// The manual pages as man shows them on a terminal of 80 columns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/shell_command.h"

namespace kestovar::testing {
namespace {

// The page as man formats it for 80 columns, without the overstrikes of bold and underline.
std::string Formatted(const std::string& page) {
  const CommandResult formatted = RunShellCommand(
      "LANG=C.UTF-8 nroff -man -Tutf8 -rLL=78n " KESTOVAR_SOURCE_DIR "/man/" + page + " 2>&1");
  EXPECT_EQ(formatted.status, 0) << formatted.output;
  std::string plain;
  for (const char c : formatted.output) {
    if (c == '\b') {
      // The character before the backspace is struck over by the one after it.
      while (!plain.empty() && (static_cast<unsigned char>(plain.back()) & 0xC0) == 0x80) {
        plain.pop_back();
      }
      if (!plain.empty()) plain.pop_back();
    } else {
      plain += c;
    }
  }
  return plain;
}

std::size_t Columns(const std::string& utf8) {
  std::size_t columns = 0;
  for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// An example is copied as it stands; one cut by the terminal's edge is one copied wrong.
TEST(ManualLayout, EveryExampleLineFitsEightyColumns) {
  for (const std::string page : {"kestovar.1", "kestovar-batch.1", "kestovar-render.1"}) {
    const std::string text = Formatted(page);
    const std::size_t examples = text.find("\nEXAMPLES\n");
    ASSERT_NE(examples, std::string::npos) << page;
    std::istringstream lines(text.substr(examples, text.find("\nSEE ALSO\n") - examples));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      EXPECT_LE(Columns(line), 80u) << page << ": " << line;
    }
    EXPECT_GT(count, 5) << page;
  }
}

}  // namespace
}  // namespace kestovar::testing
