/*
 * Checks how one help entry is laid out, with the text starting at a given column and wrapped at
 * 80, and the exact wording of the sheet list.
 */
#include "host/command_line/help_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace kestovar::testing {
namespace {

TEST(HelpEntry, WrapsTheTextAtBlanksUnderItsColumn) {
  // With the text at column 10, 67 letters, a blank and "ab" end exactly at column 80, while "abc"
  // would reach 81 and wraps. The 71-letter word fits no line, so it gets its own and runs over.
  const std::string w70(70, 'w');
  const std::string w67(67, 'w');
  const struct {
    const char* name;
    std::string option;
    std::string text;
    std::string entry;
  } cases[] = {
      {"short", "--x N", "the x", "  --x N   the x\n"},
      {"a line of exactly 80 columns", "--x", w67 + " ab", "  --x     " + w67 + " ab\n"},
      {"one column more wraps", "--x", w67 + " abc", "  --x     " + w67 + "\n          abc\n"},
      {"runs of blanks are one", "--x", "a   b ", "  --x     a b\n"},
      {"a word wider than the line stands alone", "--x", "a " + w70 + "w b",
       "  --x     a\n          " + w70 + "w\n          b\n"},
      {"an option reaching the text column", "--long-option", "the text",
       "  --long-option\n          the text\n"},
      {"no text", "--x", "", "  --x\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HelpEntry(c.option, c.text, 10), c.entry) << c.name;
  }
}

TEST(HelpEntry, SheetChoicesNameTheDefaultFirst) {
  EXPECT_EQ(SheetChoices(),
            "strip (default: one page a label, 3 1/2 x 1 inch), letter-2x10 (US letter sheets "
            "of 20 labels 4 x 1 inch) or a4-2x8 (A4 sheets of 16 labels 99.1 x 33.9 mm)");
}

}  // namespace
}  // namespace kestovar::testing
