/*
 * Searches the source text of two manual pages for the label limit compiled into the drawing,
 * spelled as roff.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "drawing/label_document.h"

namespace kestovar::testing {
namespace {

// A number as the manual pages set it: thousands after a thin space, "10\|000".
std::string InRoff(int number) {
  std::string digits = std::to_string(number);
  // Working from the right keeps the positions still to come valid: 10000 gets its one separator
  // at 2, and 999 gets none.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, "\\|");
  return digits;
}

TEST(LabelLimitInDocuments, EachManualThatTellsTheLimitTellsTheDrawingsOwn) {
  const std::string limit = "past " + InRoff(drawing::LabelDocument::kMostLabels) + " labels";
  for (const char* page : {"kestovar-render.1", "kestovar-batch.1"}) {
    std::ifstream in(std::string(KESTOVAR_SOURCE_DIR "/man/") + page);
    // A page that cannot be opened reads as empty, so the search below fails.
    const std::string manual{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(manual.find(limit), std::string::npos) << page << " does not say " << limit;
  }
}

}  // namespace
}  // namespace kestovar::testing
