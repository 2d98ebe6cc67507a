#include "batch/image_record.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

std::vector<DirectoryEntry> Listing(const std::vector<std::pair<Text, Text>>& names) {
  std::vector<DirectoryEntry> entries;
  for (const auto& [name, extension] : names) entries.push_back({name, extension});
  return entries;
}

// The labels hold a run of the listing; what lies before it scrolled off, what lies after it
// did not fit. Names the capture reads alike are told apart by where they stand.
TEST(ImageRecord, TheNamesLeftOffAreTheListingAroundTheRunTheLabelsHold) {
  const struct {
    const char* what;
    std::vector<DirectoryEntry> listed;
    std::vector<Text> printed;
    std::vector<Text> leftOff;
  } cases[] = {
      {"all on the labels",
       Listing({{"A       ", "TXT"}, {"README  ", "   "}}),
       {"A.TXT", "README"},
       {}},
      {"past the labels",
       Listing({{"A", "TXT"}, {"B", "TXT"}, {"C", "TXT"}}),
       {"A.TXT"},
       {"B.TXT", "C.TXT"}},
      {"scrolled off and past the labels",
       Listing({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}}),
       {"B", "C"},
       {"A", "D"}},
      // Code 142 and 153 (two umlauts) are no part of a captured name.
      {"two names captured alike, the first scrolled off",
       Listing({{"\x8e"
                 "B",
                 "TXT"},
                {"\x99"
                 "B",
                 "TXT"},
                {"C", "TXT"}}),
       {"B.TXT", "C.TXT"},
       {"\x8e"
        "B.TXT"}},
      {"an underscore is dropped by the capture",
       Listing({{"MY_DATA", "DBF"}, {"Z", ""}}),
       {"MYDATA.DBF"},
       {"Z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesLeftOff(c.listed, c.printed), c.leftOff) << c.what;
  }
}

}  // namespace
}  // namespace kestovar
