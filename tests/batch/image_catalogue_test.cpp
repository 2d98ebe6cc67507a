// The record of each image: what identifies it, what it is, what is on it and where its
// labels are, checked against independent tools (sha256sum, mtools, Sleuth Kit's fiwalk).
#include <gtest/gtest.h>

#include <fstream>

#include "batch_fixture.h"
#include "support/archived_diskette.h"
#include "support/csv_rows.h"
#include "support/shell_command.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

using Row = std::map<std::string, std::string>;

class ImageCatalogue : public BatchFixture, public ::testing::Test {
 protected:
  ImageCatalogue() { fs::create_directories(out); }

  // The CSV report of a batch of the images into a printer stream.
  std::vector<Row> Report(const std::vector<fs::path>& images, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--params", params.string(),
                                          "-o",       (out / "labels.prn").string(),
                                          "--report", (out / "r.csv").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    for (const fs::path& image : images) arguments.push_back(image.string());
    const BatchRun run = Batch(arguments);
    EXPECT_NE(run.status, 2) << run.errors;
    return CsvRows(FileBytes(out / "r.csv"));
  }

  fs::path out = work.Path() / "out";
};

std::string Sha256Sum(const fs::path& file) {
  return RunTool("sha256sum " + Quote(file.string())).substr(0, 64);
}

// A file of the host with the given content and modification time, for mcopy -m.
fs::path HostFile(const fs::path& folder, const std::string& name, const std::string& content,
                  const std::string& time) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << content;
  RunTool("touch -d " + Quote(time) + " " + Quote((folder / name).string()));
  return folder / name;
}

// Trees with long and lower-case names, nested folders, hidden and empty files and a file in
// pieces, on FAT12 and FAT16: every one as fiwalk reads it.
TEST_F(ImageCatalogue, TheFilesAreWhatFiwalkFindsOnEachImage) {
  std::vector<fs::path> images;
  const fs::path host = work.Path() / "host";
  std::string big;
  for (int i = 0; big.size() < 9000; ++i) big += "line " + std::to_string(i) + "\r\n";
  const struct {
    std::string format;
    bool fat16;
  } kinds[] = {{"-f 1440", false}, {"-f 360", false}, {"", true}};
  for (const auto& kind : kinds) {
    images.push_back(Image(kind.format, {}));
    DisketteImage& made = LastImage();
    if (kind.fat16) RunTool("mkfs.fat -F 16 -n ARCHIVE -C " + made.Image() + " 16384");
    const std::string to = " -i " + made.Image() + " ";
    const auto copy = [&](const std::string& name, const std::string& content,
                          const std::string& time, const std::string& where) {
      RunTool("mcopy -m" + to + Quote(HostFile(host, name, content, time).string()) + " " +
              Quote("::" + where));
    };
    copy("FIRST.TXT", std::string(1500, 'a'), "1991-03-04 05:06:08", "FIRST.TXT");
    copy("readme.txt", "hello\r\n", "1987-05-18 12:00:00", "readme.txt");
    copy("Long name here.doc", big, "2001-09-10 23:59:58", "Long name here.doc");
    RunTool("mdel" + to + "::FIRST.TXT");
    copy("empty", "", "1999-12-31 00:00:00", "EMPTY");
    copy("SECRET.SYS", "s", "1990-01-01 01:01:01", "SECRET.SYS");
    RunTool("mattrib" + to + "+h +s ::SECRET.SYS");
    RunTool("mmd" + to + "::SUB");
    RunTool("mmd" + to + Quote("::SUB/Deep Folder"));
    copy("inner.bin", std::string(3000, '\x7f'), "2010-06-07 08:09:10",
         "SUB/Deep Folder/inner.bin");
    // Written after the folder: its clusters come after the deleted file's gap.
    copy("TAIL.DAT", big + big, "1995-01-02 03:04:06", "TAIL.DAT");
    ASSERT_TRUE(made.Clean());
  }
  const fs::path report = out / "r.xml";
  std::vector<std::string> arguments = {"--params", params.string(),
                                        "-o",       (out / "labels.prn").string(),
                                        "--report", report.string()};
  for (const fs::path& image : images) arguments.push_back(image.string());
  const BatchRun run = Batch(arguments);
  ASSERT_EQ(run.status, 0) << run.errors;

  const CommandResult valid =
      RunShellCommand("xmllint --noout " + Quote(report.string()) + " 2>&1");
  EXPECT_EQ(valid.status, 0) << valid.output;
  std::string command =
      "python3 " KESTOVAR_SOURCE_DIR "/tests/batch/fiwalk_files.py " + Quote(report.string());
  for (const fs::path& image : images) command += " " + Quote(image.string());
  const CommandResult compared = RunShellCommand(command + " 2>&1");
  EXPECT_EQ(compared.status, 0) << compared.output;
  // Six files on each: none was passed over.
  EXPECT_EQ(compared.output, "18\n");
}

// The root directory of a 1.44 MB diskette, whose first entry mformat makes the label's.
constexpr std::size_t kRootOf1440 = 19 * 512;

TEST_F(ImageCatalogue, EachImageIsIdentifiedAndDescribed) {
  const fs::path papers = Image("-f 720 -v PAPERS -N 1234ABCD", {"A.TXT", "B.TXT"});
  const std::uint64_t papersFree = LastImage().BytesFree();
  // The label deleted from the directory: DIR says there is none, the boot sector still
  // holds it.
  const fs::path relabelled = Image("-f 1440 -v OLDNAME", {"C.TXT"});
  LastImage().Patch(kRootOf1440, "\xE5");
  // Not UTF-8, and a backslash that must not pass for an escape.
  const fs::path latin = work.Path() / "caf\xE9 \\x41.img";
  fs::copy_file(papers, latin);
  const fs::path members = work.Path() / "members";
  fs::create_directories(members);
  fs::copy_file(papers, members / "a:b.img");
  fs::copy_file(relabelled, members / "c.img");
  const fs::path zip = work.Path() / "set.zip";
  Pack(members, {"a:b.img", "c.img"}, zip);
  const fs::path folder = Folder("folder", {"D.TXT"});

  const std::vector<Row> rows =
      Report({papers, relabelled, latin, zip, folder}, {"--name-from", "volume"});
  ASSERT_EQ(rows.size(), 6u);
  const Row& p = rows[0];
  const std::pair<const char*, std::string> described[] = {
      {"path", papers.string()},
      {"path_escaped", "false"},
      {"member", ""},
      {"file_size", "737280"},
      {"file_sha256", Sha256Sum(papers)},
      {"sectors_sha256", Sha256Sum(papers)},
      {"kind", "raw"},
      {"container", ""},
      {"bytes_per_sector", "512"},
      {"sectors_per_track", "9"},
      {"heads", "2"},
      {"cylinders", "80"},
      {"fat", "FAT12"},
      {"serial", "1234-ABCD"},
      {"volume_label", "PAPERS"},
      {"root_label", "PAPERS"},
      {"boot_label", "PAPERS"},
      {"free_bytes", std::to_string(papersFree)},
      {"unreadable_sectors", ""},
      {"heading", "PAPERS"},
      {"names_on_labels", "A.TXT\nB.TXT"},
      {"files", "A.TXT\nB.TXT"},
      {"refusal", ""},
  };
  for (const auto& [field, value] : described) EXPECT_EQ(p.at(field), value) << field;
  EXPECT_EQ(p.at("oem_name"), FileBytes(papers).substr(3, 8));

  const Row& r = rows[1];
  EXPECT_EQ(r.at("volume_label"), "");
  EXPECT_EQ(r.at("root_label"), "");
  EXPECT_EQ(r.at("boot_label"), "OLDNAME");
  EXPECT_EQ(r.at("heading"), "Diskette Directory") << "no label to take the heading from";

  const Row& l = rows[2];
  EXPECT_EQ(l.at("path"), (work.Path() / "caf\\xE9 \\\\x41.img").string());
  EXPECT_EQ(l.at("path_escaped"), "true");
  EXPECT_EQ(l.at("file_sha256"), p.at("file_sha256"));

  // The archive and its member apart, a colon in the member's name notwithstanding.
  for (const int i : {3, 4}) {
    EXPECT_EQ(rows[i].at("path"), zip.string());
    EXPECT_EQ(rows[i].at("container"), "zip");
    EXPECT_EQ(rows[i].at("kind"), "raw");
    EXPECT_EQ(rows[i].at("file_sha256"), Sha256Sum(zip));
  }
  EXPECT_EQ(rows[3].at("member"), "a:b.img");
  EXPECT_EQ(rows[3].at("sectors_sha256"), Sha256Sum(papers));
  EXPECT_EQ(rows[4].at("member"), "c.img");
  EXPECT_EQ(rows[4].at("sectors_sha256"), Sha256Sum(relabelled));

  // A folder is no image: it has names, and nothing to identify it by.
  const Row& f = rows[5];
  EXPECT_EQ(f.at("names_on_labels"), "D.TXT");
  for (const char* field : {"file_size", "file_sha256", "kind", "fat", "files"}) {
    EXPECT_EQ(f.at(field), "") << field;
  }
}

// The geometry as the boot sector gives it, or the media byte of a DOS 1 diskette whose boot
// sector holds no layout.
TEST_F(ImageCatalogue, TheGeometryOfEachFormat) {
  const struct {
    const char* format;
    bool withoutLayout;
    const char* geometry;  // sectors a track, heads, cylinders, FAT
  } formats[] = {
      {"-f 160", true, "8 1 40 FAT12"},    {"-f 180", true, "9 1 40 FAT12"},
      {"-f 320", true, "8 2 40 FAT12"},    {"-f 360", true, "9 2 40 FAT12"},
      {"-f 720", false, "9 2 80 FAT12"},   {"-f 1200", false, "15 2 80 FAT12"},
      {"-f 1440", false, "18 2 80 FAT12"}, {"-f 2880", false, "36 2 80 FAT12"},
  };
  std::vector<fs::path> images;
  for (const auto& f : formats) {
    images.push_back(Image(f.format, {"A.TXT"}));
    // The layout zeroed, as DOS 1 left it.
    if (f.withoutLayout) LastImage().Patch(11, std::string(51, '\0'));
  }
  const std::vector<Row> rows = Report(images);
  ASSERT_EQ(rows.size(), std::size(formats));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(r.at("sectors_per_track") + " " + r.at("heads") + " " + r.at("cylinders") + " " +
                  r.at("fat"),
              formats[i].geometry)
        << formats[i].format;
    EXPECT_EQ(r.at("names_on_labels"), "A.TXT") << formats[i].format;
  }
}

// Each label's page and place on the sheets, the first place and the copies counted, and a
// printer stream's labels numbered in their run.
TEST_F(ImageCatalogue, EachLabelIsFoundOnItsSheet) {
  const std::vector<fs::path> images = {Image("-f 1440", {"ONE.TXT"}),
                                        Image("-f 1440", NumberedNames("N", 113))};
  std::vector<std::string> arguments = {
      "--params", params.string(), "--sheet", "letter-2x10", "--first",
      "19",       "--copies",      "2",       "-o",          (out / "l.pdf").string()};
  const std::vector<Row> sheet = Report(images, arguments);
  ASSERT_EQ(sheet.size(), 2u);
  EXPECT_EQ(sheet[0].at("label_places"), "1:19\n1:20");
  EXPECT_EQ(sheet[1].at("label_places"), "2:1\n2:2\n2:3\n2:4\n2:5\n2:6");
  const std::vector<Row> stream = Report(images);
  EXPECT_EQ(stream[1].at("label_places"), "0:2\n0:3\n0:4");
  // A diskette's square label takes all of a job's labels: one place a copy.
  std::vector<std::string> squares = arguments;
  squares[3] = "avery-5196";
  squares[5] = "8";
  const std::vector<Row> stacked = Report(images, squares);
  EXPECT_EQ(stacked[0].at("label_places"), "1:8\n1:9");
  EXPECT_EQ(stacked[1].at("label_places"), "2:1\n2:2");
}

// --report - writes the CSV report on standard output, and the summary goes to standard
// error; with the labels on standard output too, it is refused.
TEST_F(ImageCatalogue, TheReportGoesToStandardOutput) {
  const fs::path image = Image("-f 1440", {"A B.TXT"});
  const BatchRun run = Batch({"--params", params.string(), "--report", "-", "-o",
                              (out / "labels.prn").string(), image.string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::vector<Row> rows = CsvRows(run.report);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("path"), image.string());
  EXPECT_NE(run.errors.find("1 image, 1 label, 0 refused"), std::string::npos) << run.errors;
  const BatchRun both =
      Batch({"--params", params.string(), "--report", "-", "-o", "-", image.string()});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.errors.find("--report -: the labels go to standard output"), std::string::npos)
      << both.errors;
}

// A damaged directory's name holding a form feed: the listing stays on the screen, and the
// record's names are the ones the label holds, read from that screen.
TEST_F(ImageCatalogue, ANameHoldingAFormFeedKeepsTheListing) {
  const fs::path image = Image("-f 1440", {"AAA.TXT", "BBB.TXT", "CCC.TXT", "DDD.TXT"});
  LastImage().Patch(kRootOf1440 + 32 + 1, "\f");
  const std::vector<Row> rows = Report({image});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("names_on_labels"), "AAA.TXT\nBB.TXT\nCCC.TXT\nDDD.TXT");
  EXPECT_EQ(rows[0].at("names_left_off"), "");
  const std::string labels = FileBytes(out / "labels.prn");
  for (const char* name : {"AAA.TXT", "BB.TXT", "CCC.TXT", "DDD.TXT"}) {
    EXPECT_NE(labels.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace kestovar::testing
