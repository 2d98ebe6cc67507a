// The batch runs the program's own label job: its stream must be, byte for byte, what the
// interactive program prints for the same drives and options.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "batch_fixture.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

class SameBytes : public BatchFixture, public ::testing::Test {};

TEST_F(SameBytes, TheBatchStreamIsTheProgramsStreamsOneAfterAnother) {
  // One, two and three labels: the later labels' headings and the short list's spacing; an
  // image keeps its own order, a folder is listed in its own.
  const std::vector<fs::path> drives = {
      Image("-f 360", {"README.TXT", "A", "LETTER.DOC"}), Image("-f 720", NumberedNames("N", 40)),
      Image("-f 1440", NumberedNames("F", 130)), Folder("folder", {"ZED.TXT", "ALPHA"})};
  const struct {
    Params params;
    LabelChoice choice;
  } cases[] = {
      {Params{}, LabelChoice{}},
      {Params{}, LabelChoice{.date = false, .name = "Backups 1994"}},
      {Params{.tab = "12", .type = "4", .readyFlag = "223", .port = "LPT2"},
       LabelChoice{.date = true, .name = "A_B", .today = {2026, 12, 22}}},
      // A hand-edited file takes the program's corrections: tab 40, type 1, LPT1.
      {Params{.tab = "55", .type = "7", .port = "PRN"}, LabelChoice{}},
      {Params{.tab = "3", .type = "2", .readyFlag = "144", .monitor = "M"},
       LabelChoice{.date = false, .name = std::nullopt, .today = {2000, 2, 29}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.FileText());
    std::string expected;
    for (const fs::path& drive : drives) expected += Interactive(drive, c.params, c.choice);
    ASSERT_NE(expected.find("LETTER.DOC"), std::string::npos) << "the program printed";

    const fs::path out = work.Path() / "out.prn";
    std::vector<std::string> arguments = ChoiceArguments(c.choice);
    arguments.insert(arguments.end(),
                     {"--params", WriteParams(c.params).string(), "-o", out.string()});
    for (const fs::path& drive : drives) arguments.push_back(drive.string());
    const BatchRun run = Batch(arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(FileBytes(out), expected);
    EXPECT_EQ(run.report, "4 images, 7 labels, 0 refused\n1 image with names left off: " +
                              drives[2].string() + "\n");
  }
}

TEST_F(SameBytes, EveryNumberOfJobsGivesTheSameStreamInTheOrderGiven) {
  std::vector<fs::path> drives;
  std::string expected;
  for (int i = 1; i <= 9; ++i) {
    drives.push_back(
        Folder("d" + std::to_string(i), NumberedNames("D" + std::to_string(i) + "F", i * 9)));
    expected += Interactive(drives.back(), Params{}, LabelChoice{});
  }
  for (const int jobs : {1, 2, 3, 16}) {
    const fs::path out = work.Path() / ("jobs" + std::to_string(jobs) + ".prn");
    std::vector<std::string> arguments = ChoiceArguments(LabelChoice{});
    arguments.insert(arguments.end(), {"--jobs", std::to_string(jobs), "--params", params.string(),
                                       "-o", out.string()});
    for (const fs::path& drive : drives) arguments.push_back(drive.string());
    EXPECT_EQ(Batch(arguments).status, 0);
    EXPECT_EQ(FileBytes(out), expected) << jobs << " jobs";
  }
}

// The labels read side by side and drawn on several threads are the labels one job draws,
// page for page, with a tab that moves them and on a sheet whose pages fill at other jobs.
TEST_F(SameBytes, EveryNumberOfJobsDrawsTheSamePages) {
  std::vector<fs::path> drives;
  for (int i = 1; i <= 12; ++i) {
    drives.push_back(
        Folder("d" + std::to_string(i), NumberedNames("D" + std::to_string(i) + "F", i * 11)));
  }
  const fs::path tabbed = WriteParams(Params{.tab = "6 ", .type = "4"});
  std::vector<std::string> expected;
  for (const int jobs : {1, 3, 16}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs");
    const fs::path folder = work.Path() / ("jobs" + std::to_string(jobs));
    fs::create_directory(folder);
    std::vector<std::string> arguments = ChoiceArguments(LabelChoice{});
    arguments.insert(arguments.end(),
                     {"--jobs", std::to_string(jobs), "--params", tabbed.string(), "--sheet",
                      "letter-2x10", "-o", (folder / "labels.png").string()});
    for (const fs::path& drive : drives) arguments.push_back(drive.string());
    const BatchRun run = Batch(arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> pages;
    pages.push_back(FileBytes(folder / "labels.png"));
    for (int page = 2; fs::exists(folder / ("labels-" + std::to_string(page) + ".png")); ++page) {
      pages.push_back(FileBytes(folder / ("labels-" + std::to_string(page) + ".png")));
    }
    if (expected.empty()) {
      ASSERT_GE(pages.size(), 2u);
      expected = pages;
      continue;
    }
    ASSERT_EQ(pages.size(), expected.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
      EXPECT_TRUE(pages[page] == expected[page]) << "page " << page + 1;
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
