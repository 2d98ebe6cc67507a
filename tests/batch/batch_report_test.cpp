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

TEST(BatchReport, AProgressLineNamesTheImageWaitedForAndNeverReachesTheLastColumn) {
  // A line that reached it would wrap, and the overwrite would leave its first row behind.
  const std::string longName = "disks/" + std::string(100, 'x') + "/last-of-them.img";
  const std::string accented = std::string(37, 'y') + "\xC3\xA9t\xC3\xA9.img";  // ...été.img
  const struct {
    std::string image;
    int columns;
    std::string first;
  } cases[] = {
      {"short.img", 80, "image 1 of 3: short.img"},
      // The name keeps its end, where the file's own name is.
      {longName, 80, "image 1 of 3: ..." + longName.substr(longName.size() - 62)},
      {longName, 40, "image 1 of 3: ...xxxxx/last-of-them.img"},
      // Cut between characters, not inside one.
      {accented, 40, "image 1 of 3: ..." + std::string(15, 'y') + "\xC3\xA9t\xC3\xA9.img"},
      // No room even for the counts: the line is cut.
      {longName, 12, "image 1 of "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image + " on " + std::to_string(c.columns) + " columns");
    std::ostringstream terminal;
    BatchReport report(&terminal, 3, c.columns);
    report.Working(0, c.image);
    // What became of it is the summary's; the line goes on to the next image.
    report.Refused(c.image, "no files to list");
    report.Working(1, c.image);
    std::string second = c.first;
    second[6] = '2';
    EXPECT_EQ(ProgressLines(terminal.str()), (std::vector<std::string>{c.first, second}));
  }
}

TEST(BatchReport, TheSummaryCountsImagesLabelsRefusalsAndNamesLeftOff) {
  const struct {
    int overFull;
    bool withReport;
    std::string line;
  } cases[] = {
      {0, false, ""},
      {1, false, "1 image with names left off: full1.img\n"},
      {3, false, "3 images with names left off: full1.img, full2.img, full3.img\n"},
      {5, false, "5 images with names left off: full1.img, full2.img, full3.img and 2 more\n"},
      {5, true, "5 images with names left off: see the report\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::ostringstream terminal;
    std::ostringstream summary;
    BatchReport report(&terminal, 2 + c.overFull, 80);
    report.Labelled("a.img", 3, false);
    for (int i = 1; i <= c.overFull; ++i) {
      report.Labelled("full" + std::to_string(i) + ".img", 4, true);
    }
    report.Refused("b.img", "no files to list");
    report.Summarise(summary, c.withReport);
    EXPECT_EQ(summary.str(), std::to_string(2 + c.overFull) + " images, " +
                                 std::to_string(3 + 4 * c.overFull) + " labels, 1 refused\n" +
                                 c.line + "refused b.img: no files to list\n");
    EXPECT_TRUE(terminal.str().ends_with(kOverwrite)) << "the progress line is taken away";
  }
}

}  // namespace
}  // namespace kestovar::testing
