// What a message line shows of a text from outside.
#include "host/command_line/complaint.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestovar {
namespace {

TEST(Shown, ControlCharactersAndBrokenCharactersAreQuestionMarks) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"labels.prn", "labels.prn"},
      {"\x1b[5mx.img", "?[5mx.img"},
      {"two\nlines\r\t", "two?lines??"},
      {std::string("nul\0here", 8), "nul?here"},
      {"del\x7f", "del?"},
      {"M\xc3\xbcller \xe2\x94\x80", "M\xc3\xbcller \xe2\x94\x80"},  // ü and a line: text
      {"c1 \xc2\x9b"
       "5m",
       "c1 ?5m"},  // the terminal's one-byte introducer, as a character
      {"raw \x9b"
       "5m \xff",
       "raw ?5m ?"},  // bytes of no character
      {"cut \xe2\x94", "cut ??"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(c.text), c.shown) << c.shown;
  }
}

TEST(Complain, TheLineIsShownAndEndsOnce) {
  std::ostringstream errors;
  Complain(errors, "kestovar-batch", "--lpt1 '\x1b]0;x\a': no such file");
  EXPECT_EQ(errors.str(), "kestovar-batch: --lpt1 '?]0;x?': no such file\n");
}

}  // namespace
}  // namespace kestovar
