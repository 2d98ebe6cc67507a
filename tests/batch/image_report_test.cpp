// The report of a batch tells of each image what its labels hold and what they leave off,
// in CSV and in JSON that the standard readers take.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "batch_fixture.h"
#include "support/csv_rows.h"
#include "support/pdf_text.h"
#include "support/shell_command.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, at);) parts.push_back(part);
  return parts;
}

struct Record {
  std::string image, volumeLabel, filesListed, namesPrinted, labels, refusal;
  std::vector<std::string> namesLeftOff;
};

// The records as Python's csv and json modules read them; the two must agree.
std::vector<Record> ReadBack(const fs::path& csv, const fs::path& json) {
  const CommandResult read =
      RunShellCommand("python3 " KESTOVAR_SOURCE_DIR "/tests/batch/report_records.py '" +
                      csv.string() + "' '" + json.string() + "' 2>&1");
  EXPECT_EQ(read.status, 0) << read.output;
  std::vector<Record> records;
  for (const std::string& line : Split(read.output, '\n')) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 6) {
      ADD_FAILURE() << line;
      continue;
    }
    records.push_back({f[0], f[1], f[2], f[3], f[4], f[5], {f.begin() + 6, f.end()}});
  }
  return records;
}

class ImageReport : public BatchFixture, public ::testing::Test {
 protected:
  ImageReport() { fs::create_directories(out); }
  fs::path out = work / "out";
};

TEST_F(ImageReport, EachRecordIsWhatTheLabelsHoldAndWhatTheyLeaveOff) {
  struct Drive {
    fs::path path;
    std::vector<std::string> files;  // in the order DIR lists them
  };
  std::vector<Drive> drives;
  drives.push_back({Image("-f 1440 -v ARCHIVE_1", {"README.TXT", "A", "LETTER.DOC"}),
                    {"README.TXT", "A", "LETTER.DOC"}});
  // Past the 112 names of three labels.
  drives.push_back({Image("-f 1440", NumberedNames("C", 113)), NumberedNames("C", 113)});
  drives.push_back({Folder("empty", {}), {}});
  drives.push_back({Image("-f 720", {"LOST.TXT"}), {}});
  LastImage().Patch(0, std::string(512, '\0'));
  // 25 rows of listing: the first two scroll off the screen, and the capture reads 112 more.
  drives.push_back({Image("-f 1440", NumberedNames("S", 150)), NumberedNames("S", 150)});
  // A name that CSV must quote, and that is not ASCII.
  drives.push_back({Folder("box, \"two\" \xc3\xa9t\xc3\xa9", {"X.TXT"}), {"X.TXT"}});

  const fs::path pdf = out / "labels.pdf";
  std::vector<std::string> arguments = {"--params", params.string(), "-o", pdf.string()};
  for (const Drive& drive : drives) arguments.push_back(drive.path.string());
  for (const bool csv : {true, false}) {
    std::vector<std::string> withReport = arguments;
    withReport.insert(withReport.begin(),
                      {"--report", (out / (csv ? "r.csv" : "r.json")).string()});
    const BatchRun run = Batch(withReport);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.report.find("\n2 images with names left off: see the report\n"),
              std::string::npos)
        << run.report;
  }
  const std::vector<Record> records = ReadBack(out / "r.csv", out / "r.json");
  ASSERT_EQ(records.size(), drives.size());

  // One label a page: each labelled image's pages, in order, hold its names.
  int page = 1;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const Record& record = records[i];
    const Drive& drive = drives[i];
    SCOPED_TRACE(drive.path.string());
    EXPECT_EQ(record.image, drive.path.string());
    if (record.refusal != "-") {
      EXPECT_EQ(record.labels, "0");
      EXPECT_TRUE(record.namesLeftOff.empty());
      continue;
    }
    const int labels = std::stoi(record.labels);
    const std::set<std::string> files(drive.files.begin(), drive.files.end());
    std::vector<std::string> onLabels;
    for (int last = page + labels; page < last; ++page) {
      std::istringstream words(PdfText(pdf, page));
      for (std::string word; words >> word;) {
        if (files.contains(word)) onLabels.push_back(word);
      }
    }
    EXPECT_EQ(record.filesListed, std::to_string(drive.files.size()));
    EXPECT_EQ(record.namesPrinted, std::to_string(onLabels.size()));
    // What DIR listed and no label holds, in the listing's order.
    std::vector<std::string> leftOff;
    const std::set<std::string> printed(onLabels.begin(), onLabels.end());
    for (const std::string& file : drive.files) {
      if (!printed.contains(file)) leftOff.push_back(file);
    }
    EXPECT_EQ(record.namesLeftOff, leftOff);
  }
  EXPECT_EQ(page - 1, PdfPageCount(pdf)) << "every label is some image's";

  EXPECT_EQ(records[0].volumeLabel, "ARCHIVE_1");
  EXPECT_EQ(records[1].namesLeftOff, std::vector<std::string>{"C113.TXT"});
  EXPECT_EQ(records[4].namesLeftOff.size(), 12u + 26u);
  EXPECT_EQ(records[4].namesLeftOff.front(), "S1.TXT");
  for (std::size_t i : {1u, 2u, 4u, 5u}) EXPECT_EQ(records[i].volumeLabel, "") << i;
  EXPECT_EQ(records[2].filesListed, "0");
  EXPECT_EQ(records[2].refusal, "no files to list");
  EXPECT_EQ(records[3].filesListed, "-") << "a damaged image lists nothing";
  EXPECT_TRUE(records[3].refusal.starts_with("not a FAT12 or FAT16")) << records[3].refusal;
}

TEST_F(ImageReport, AnEarlierReportStaysWhenTheRunFailsBeforeItsEnd) {
  const fs::path disk = Folder("disk", {"A.TXT"});
  const fs::path report = out / "catalogue.csv";
  std::ofstream(report) << "earlier";
  // The labels cannot be written: the report of them would tell of what is not there.
  const BatchRun failed = Batch(
      {"--params", params.string(), "--report", report.string(), "-o", "/dev/full", disk.string()});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.errors.find("/dev/full"), std::string::npos) << failed.errors;
  EXPECT_EQ(FileBytes(report), "earlier");
  EXPECT_EQ(FilesIn(out), std::vector<fs::path>{report}) << "no temporary file is left";

  const BatchRun done = Batch({"--params", params.string(), "--report", report.string(), "-o",
                               (out / "labels.prn").string(), disk.string()});
  EXPECT_EQ(done.status, 0) << done.errors;
  const auto rows = CsvRows(FileBytes(report));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("image"), disk.string());
  EXPECT_EQ(rows[0].at("labels"), "1");
}

}  // namespace
}  // namespace kestovar::testing
