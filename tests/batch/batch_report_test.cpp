// The progress line stays one line of the terminal, whatever the names of the images.
#include "batch/batch_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestovar::testing {
namespace {

constexpr const char* kOverwrite = "\r\x1b[K";

// The lines the progress wrote, each as the terminal shows it after its overwrite.
std::vector<std::string> ProgressLines(const std::string& written) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while ((at = written.find(kOverwrite, at)) != std::string::npos) {
    at += std::string(kOverwrite).size();
    const std::size_t next = written.find(kOverwrite, at);
    lines.push_back(written.substr(at, next == std::string::npos ? next : next - at));
  }
  return lines;
}

TEST(BatchReport, AProgressLineNeverReachesTheTerminalsLastColumn) {
  // A line that reached it would wrap, and the overwrite would leave its first row behind.
  const std::string longName = "disks/" + std::string(100, 'x') + "/last-of-them.img";
  const std::string accented = std::string(37, 'y') + "\xC3\xA9t\xC3\xA9.img";  // ...été.img
  const struct {
    std::string image;
    int columns;
    std::string labelled;
    std::string refused;
  } cases[] = {
      {"short.img", 80, "image 1 of 3: short.img: 1 label", "image 2 of 3: short.img: refused"},
      // The name keeps its end, where the file's own name is.
      {longName, 80, "image 1 of 3: ..." + longName.substr(longName.size() - 53) + ": 1 label",
       "image 2 of 3: ..." + longName.substr(longName.size() - 53) + ": refused"},
      {longName, 40, "image 1 of 3: ...t-of-them.img: 1 label",
       "image 2 of 3: ...t-of-them.img: refused"},
      // Cut between characters, not inside one.
      {accented, 40, "image 1 of 3: ...yyyyyy\xC3\xA9t\xC3\xA9.img: 1 label",
       "image 2 of 3: ...yyyyyy\xC3\xA9t\xC3\xA9.img: refused"},
      // No room even for the counts: the line is cut.
      {longName, 12, "image 1 of ", "image 2 of "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image + " on " + std::to_string(c.columns) + " columns");
    std::ostringstream terminal;
    BatchReport report(&terminal, 3, c.columns);
    report.Labelled(0, c.image, 1);
    report.Refused(1, c.image, "no files to list");
    EXPECT_EQ(ProgressLines(terminal.str()), (std::vector<std::string>{c.labelled, c.refused}));
  }
}

TEST(BatchReport, TheSummaryCountsImagesLabelsAndRefusals) {
  std::ostringstream terminal;
  std::ostringstream summary;
  BatchReport report(&terminal, 2, 80);
  report.Labelled(0, "a.img", 3);
  report.Refused(1, "b.img", "no files to list");
  report.Summarise(summary);
  EXPECT_EQ(summary.str(), "2 images, 3 labels, 1 refused\nrefused b.img: no files to list\n");
  EXPECT_TRUE(terminal.str().ends_with(kOverwrite)) << "the progress line is taken away";
}

}  // namespace
}  // namespace kestovar::testing
