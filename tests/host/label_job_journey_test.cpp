#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/diskette_image.h"
#include "support/label_stream.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

// The 40 files of the demo diskette in the order the program lists them.
const std::vector<std::string> kDemoNames = {
    "ANSI.SYS",    "AUTOEXEC.BAT", "BACKUP.BAT",   "BUDGET86.WKS", "BUDGET87.WKS", "CHESS.EXE",
    "CHKDSK.COM",  "COMMAND.COM",  "CONFIG.SYS",   "CUSTOMER.DBF", "CUSTOMER.NDX", "DISKCOPY.COM",
    "DRAWING.PIC", "FORMAT.COM",   "GAMES.BAS",    "INSTALL.BAT",  "INVENTRY.DBF", "INVOICE.DBF",
    "LABELS.BAS",  "LETTER01.DOC", "LETTER02.DOC", "LETTER03.DOC", "MAILLIST.DAT", "MEMO.TXT",
    "MENU.BAT",    "MODE.COM",     "NOTES",        "ORDERS.DBF",   "PATCH.DAT",    "PHONE.LST",
    "PRINT.COM",   "README.TXT",   "RECIPES.TXT",  "REPORT.TXT",   "RESUME.DOC",   "SALES.WKS",
    "SETUP.EXE",   "SORT.EXE",     "TAXES.WKS",    "VDISK.SYS",
};

// The demo set-up in a real terminal: the demo diskette in drive A, the shipped data on drive
// C, LPT1 into a file.
struct LabelJobJourney : ::testing::Test {
  const std::filesystem::path demoDiskette = KESTOVAR_SOURCE_DIR "/data/demo-diskette";
  TempFolder driveC, printer;

  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
    CopyShippedData(driveC.Path());
  }
};

TEST_F(LabelJobJourney, PrintsTheDemoDisketteAndPrintsItAgain) {
  std::vector<std::string> onDiskette;
  for (const auto& entry : std::filesystem::directory_iterator(demoDiskette)) {
    onDiskette.push_back(entry.path().filename().string());
  }
  std::sort(onDiskette.begin(), onDiskette.end());
  ASSERT_EQ(onDiskette, kDemoNames) << "the demo diskette is not the one this test knows";

  const std::filesystem::path lpt1 = printer / "lpt1.prn";
  ProgramSession program({demoDiskette, driveC.Path(), lpt1});
  const ScreenText done = program.RunLabelJob();
  EXPECT_EQ(done.Row(13), "                      │   Printing 40  Filenames to Label  │");

  // 40 names: a full first label, and a second one with a blank line before its heading and
  // names 37 to 40 on the first of its eight name lines.
  JobLayout job;
  job.names = kDemoNames;
  job.tab = 0;
  job.date = true;
  job.labels = {"NNNNNNNNN", "-HNNNNNNNN"};
  const std::string labels = ExpectedStream(BytesOfType(1), job);
  EXPECT_EQ(ReadWholeFile(lpt1), labels);

  program.Type("p");
  const std::string twice = AwaitFileOfSize(lpt1, 2 * labels.size());
  EXPECT_EQ(twice, labels + labels);
  program.Await("'R`eturn    'P`rint another");
  program.Type("r");
  program.Await("'C`ontinue");
}

TEST_F(LabelJobJourney, PrintsADisketteImageInItsOwnOrder) {
  DisketteImage image;
  image.Mtool("mlabel", "::ARCHIVE");
  image.Mtool("mmd", "::SUBDIR");
  std::vector<std::string> names;
  for (int i = 40; i >= 1; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "N%02d%s", i, i % 3 == 0 ? "" : ".TXT");
    image.Add(name, name);
    names.push_back(name);
  }
  image.Add("HIDDEN.SYS", "h");
  image.Mtool("mattrib", "+h ::HIDDEN.SYS");
  image.Add("GONE.TXT", "g");
  image.Mtool("mdel", "::GONE.TXT");
  image.Add("Long name here.txt", "l");
  names.push_back("LONGNA1.TXT");  // the capture drops the tilde of the alias LONGNA~1.TXT

  const std::filesystem::path lpt1 = printer / "lpt1.prn";
  ProgramSession program({image.Path(), driveC.Path(), lpt1});
  const ScreenText done = program.RunLabelJob();
  EXPECT_EQ(done.Row(13), "                      │   Printing 41  Filenames to Label  │");

  JobLayout job;
  job.names = names;
  job.date = true;
  job.labels = {"NNNNNNNNN", "-HNNNNNNNN"};
  EXPECT_EQ(ReadWholeFile(lpt1), ExpectedStream(BytesOfType(1), job));
}

}  // namespace
}  // namespace kestovar::testing
