#include "host/printers/labels_summary.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

TEST(LabelsSummary, NamesEachPortThatPrintedAndWhereItsLabelsWent) {
  // The third path starts with the same characters as the home folder, but the match must end at a
  // slash before "~" may replace it.
  const std::map<int, std::string> targets = {
      {1, "/home/ann/.local/share/kestovar/lpt1.prn"},
      {2, "|lp -d dots"},
      {3, "/home/annex/labels.pdf"},
  };
  const struct {
    const char* what;
    std::map<int, int> labels;
    std::string line;
  } cases[] = {
      {"nothing printed", {}, ""},
      {"ports opened but no label finished", {{1, 0}, {2, 0}}, ""},
      {"one label, from the home folder",
       {{1, 1}},
       "1 label to LPT1 (~/.local/share/kestovar/lpt1.prn)"},
      {"two ports",
       {{1, 2}, {2, 3}},
       "2 labels to LPT1 (~/.local/share/kestovar/lpt1.prn), 3 labels to LPT2 (|lp -d dots)"},
      {"a folder that only begins like home",
       {{3, 4}},
       "4 labels to LPT3 (/home/annex/labels.pdf)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LabelsSummary(c.labels, targets, "/home/ann"), c.line);
  }
}

TEST(LabelsSummary, AControlCharacterInATargetCannotSteerTheTerminal) {
  EXPECT_EQ(LabelsSummary({{1, 1}}, {{1, "/tmp/a\x1b]0;x\x07.prn"}}, ""),
            "1 label to LPT1 (/tmp/a?]0;x?.prn)");
  // 0x9B is a whole control sequence introducer to a terminal in an 8-bit mode; a name's
  // C1 controls, in UTF-8 or as bare bytes, show as "?" as they do in every message line.
  EXPECT_EQ(LabelsSummary({{1, 2}},
                          {{1,
                            "/home/ann/a\xc2\x9b"
                            "2J\x9b\x85"
                            "b.prn"}},
                          "/home/ann"),
            "2 labels to LPT1 (~/a?2J??b.prn)");
  EXPECT_EQ(LabelsSummary({{1, 1}}, {{1, "/tmp/caf\xc3\xa9.prn"}}, ""),
            "1 label to LPT1 (/tmp/caf\xc3\xa9.prn)");
  // No home known: every path as it is.
  EXPECT_EQ(LabelsSummary({{1, 1}}, {{1, "/home/ann/x.prn"}}, ""),
            "1 label to LPT1 (/home/ann/x.prn)");
}

}  // namespace
}  // namespace kestovar
