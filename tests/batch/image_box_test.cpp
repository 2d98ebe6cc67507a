// A box of diskettes as archivists hold it: folders of images walked, images listed in an
// earlier report passed over, and one missing image refused alone.
#include <gtest/gtest.h>

#include <fstream>

#include "batch_fixture.h"
#include "support/archived_diskette.h"
#include "support/csv_rows.h"
#include "support/shell_command.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

class ImageBox : public BatchFixture, public ::testing::Test {
 protected:
  ImageBox() { fs::create_directories(box); }

  // A diskette image of one file, at its place in the box.
  fs::path Put(const std::string& where, const std::string& file) {
    fs::path path = box / where;
    fs::create_directories(path.parent_path());
    fs::copy_file(Image("-f 720", {file}), path);
    return path;
  }

  BatchRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(),
                     {"--params", params.string(), "-o", (work.Path() / "labels.prn").string()});
    return Batch(arguments);
  }

  std::vector<std::string> Column(const fs::path& report, const std::string& field) {
    std::vector<std::string> values;
    for (const auto& row : CsvRows(FileBytes(report))) values.push_back(row.at(field));
    return values;
  }

  fs::path box = work.Path() / "box";
};

TEST_F(ImageBox, TheFoldersGivenAreWalkedForImagesInVersionOrder) {
  std::vector<std::string> images;
  for (const auto& [where, file] :
       std::vector<std::pair<std::string, std::string>>{{"disk10.img", "TEN.TXT"},
                                                        {"disk9.img", "NINE.TXT"},
                                                        {"shelf 2/no extension", "RAW.TXT"},
                                                        {"shelf 10/a.img", "A.TXT"},
                                                        {"shelf 2/deeper/b-1.dsk", "B1.TXT"},
                                                        {"shelf 2/deeper/b.dsk", "B.TXT"}}) {
    images.push_back(Put(where, file).string());
  }
  // An ImageDisk file named as nothing in particular, known by its bytes.
  Transcribe(box / "disk9.img", "imd", box / "shelf 2" / "copy.bin");
  images.push_back((box / "shelf 2" / "copy.bin").string());
  // A compressed one, in a compression libarchive reads.
  RunShellCommand("zstd -q -c " + Quote((box / "disk10.img").string()) + " > " +
                  Quote((box / "shelf 10" / "packed.bin").string()));
  images.push_back((box / "shelf 10" / "packed.bin").string());
  // Files that hold no diskette, whatever their names.
  std::ofstream(box / "notes.img") << "notes on the box";
  std::ofstream(box / "shelf 2" / "index.txt") << "index";

  std::string list;
  for (const std::string& image : images) list += image + "\n";
  std::ofstream(work.Path() / "list") << list;
  const CommandResult sorted =
      RunShellCommand("LC_ALL=C sort -V " + Quote((work.Path() / "list").string()));
  const fs::path report = work.Path() / "r.csv";
  const BatchRun run = Run({"--recursive", "--report", report.string(), box.string()});
  EXPECT_EQ(run.status, 0) << run.errors << run.report;
  EXPECT_EQ(run.report, "8 images, 8 labels, 0 refused\n");
  std::string walked;
  for (const std::string& path : Column(report, "path")) walked += path + "\n";
  EXPECT_EQ(walked, sorted.output);

  // Without --recursive the folder is no folder drive of its images' names.
  const BatchRun flat = Run({box.string()});
  EXPECT_EQ(flat.status, 1);
  EXPECT_EQ(flat.report, "1 image, 0 labels, 1 refused\nrefused " + box.string() +
                             ": a folder of diskette images: give --recursive to label them\n"
                             "no label was made: " +
                             (work.Path() / "labels.prn").string() + " not written\n");
  // A folder walked that holds no image is refused as such.
  fs::create_directories(work.Path() / "empty shelf");
  const BatchRun none = Run({"-r", (work.Path() / "empty shelf").string(), images[0]});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.report.find("empty shelf: no diskette image in the folder or below it"),
            std::string::npos)
      << none.report;
}

// A rerun after adding images labels those alone, the old ones found by their sectors
// whatever their names now, from an earlier report in each of its forms.
TEST_F(ImageBox, ImagesAnEarlierReportListsArePassedOver) {
  const fs::path first = Put("first.img", "FIRST.TXT");
  const fs::path second = Put("second.img", "SECOND.TXT");
  for (const char* form : {"old.csv", "old.json", "old.xml"}) {
    SCOPED_TRACE(form);
    const fs::path old = work.Path() / form;
    ASSERT_EQ(Run({"--report", old.string(), first.string(), second.string()}).status, 0);
    const fs::path renamed = box / "renamed.img";
    fs::rename(first, renamed);
    const fs::path added = Put("added.img", "ADDED.TXT");
    const fs::path report = work.Path() / "new.csv";
    const BatchRun rerun = Run({"--skip-listed", old.string(), "--report", report.string(),
                                renamed.string(), added.string(), second.string()});
    EXPECT_EQ(rerun.status, 0) << rerun.errors;
    EXPECT_EQ(rerun.report, "1 image, 1 label, 0 refused, 2 skipped as listed\n");
    EXPECT_EQ(Column(report, "path"), std::vector<std::string>{added.string()});
    EXPECT_NE(FileBytes(work.Path() / "labels.prn").find("ADDED.TXT"), std::string::npos);
    EXPECT_EQ(FileBytes(work.Path() / "labels.prn").find("SECOND.TXT"), std::string::npos);
    fs::rename(renamed, first);
    fs::remove(added);
  }
  // No report of this command's, or one cut short, would pass over too few without a word.
  const fs::path whole = work.Path() / "whole";
  fs::create_directories(whole);
  for (const char* form : {"old.csv", "old.json", "old.xml", "old.html"}) {
    ASSERT_EQ(Run({"--report", (whole / form).string(), first.string()}).status, 0);
  }
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;
  };
  const std::string csv = FileBytes(whole / "old.csv");
  const std::string json = FileBytes(whole / "old.json");
  const std::string xml = FileBytes(whole / "old.xml");
  const std::string html = FileBytes(whole / "old.html");
  const Case cases[] = {
      {"other.csv", "name,size\r\nx,1\r\n", "no sectors_sha256 column"},
      {"cut.csv", csv.substr(0, csv.size() - 3), "cut short"},
      {"cut.json", json.substr(0, json.size() / 2), "cut short"},
      {"other.json", "{\"files\": 3}\n", "not a report of this command"},
      {"cut.xml", xml.substr(0, xml.size() - 20), "cut short"},
      {"other.xml", "<dfxml><volume/></dfxml>\n", "not a report of this command"},
      {"cut.html", html.substr(0, html.size() / 2), "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(work.Path() / c.name, std::ios::binary) << c.bytes;
    const BatchRun other = Run({"--skip-listed", (work.Path() / c.name).string(), first.string()});
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.errors.find(c.refusal), std::string::npos) << other.errors;
  }
}

// One missing name in a long list: that image is refused, the rest labelled, and the exit
// status says so; --strict refuses the batch instead, before anything is written.
TEST_F(ImageBox, AMissingImageIsRefusedAlone) {
  const fs::path first = Put("first.img", "FIRST.TXT");
  const fs::path last = Put("last.img", "LAST.TXT");
  const fs::path missing = box / "missing.img";
  const fs::path report = work.Path() / "r.csv";
  const BatchRun run =
      Run({"--report", report.string(), first.string(), missing.string(), last.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.report, "3 images, 2 labels, 1 refused\nrefused " + missing.string() +
                            ": no such image or folder\n");
  EXPECT_EQ(Column(report, "refusal"),
            (std::vector<std::string>{"", "no such image or folder", ""}));
  const std::string labels = FileBytes(work.Path() / "labels.prn");
  EXPECT_NE(labels.find("FIRST.TXT"), std::string::npos);
  EXPECT_NE(labels.find("LAST.TXT"), std::string::npos);

  fs::remove(work.Path() / "labels.prn");
  const BatchRun strict = Run({"--strict", first.string(), missing.string(), last.string()});
  EXPECT_EQ(strict.status, 2);
  EXPECT_EQ(strict.errors, "kestovar-batch: " + missing.string() + ": no such image or folder\n");
  EXPECT_FALSE(fs::exists(work.Path() / "labels.prn"));
}

}  // namespace
}  // namespace kestovar::testing
