// The batch and the program on diskettes in the archive formats: the same stream as from the
// raw image, every diskette of an archive labelled and named by its member, and archives of
// no diskette refused.
#include <gtest/gtest.h>

#include <sstream>

#include "batch_fixture.h"
#include "support/archived_diskette.h"
#include "support/csv_rows.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so the constructor makes every image and
// archive again before each test body. ONE.IMG is the reference diskette: the IMD, TD0 and CQM
// files are made from it, so whatever they print can be compared with what it prints.
class ArchivedImages : public BatchFixture, public ::testing::Test {
 protected:
  ArchivedImages() {
    const fs::path& w = work.Path();
    fs::copy_file(Image("-f 1440", {"README.TXT", "INSTALL.EXE", "DATA.001"}), w / "ONE.IMG");
    fs::copy_file(Image("-f 720", {"OTHER.DOC"}), w / "TWO.IMG");
    // A diskette that can be read but holds no files, which the batch refuses with "no files to
    // list"; it gives set.zip a refusal between two good members.
    fs::copy_file(Image("-f 360", {}), w / "BLANK.IMG");
    Transcribe(w / "ONE.IMG", "imd", w / "ONE.IMD");
    // PLAIN.TD0 is only a step on the way: PackTeleDisk reads it to make ONE.TD0, the one the
    // tests use.
    Transcribe(w / "ONE.IMG", "tele", w / "PLAIN.TD0");
    PackTeleDisk(w / "PLAIN.TD0", w / "ONE.TD0");
    Transcribe(w / "ONE.IMG", "copyqm", w / "ONE.CQM");
    Transcribe(w / "TWO.IMG", "imd", w / "TWO.IMD");
    for (const auto& [members, archive] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"ONE.IMD"}, "imd.zip"},
             {{"ONE.TD0"}, "td0.7z"},
             {{"ONE.CQM"}, "cqm.tar.xz"},
             {{"ONE.IMG"}, "ONE.IMG.gz"},
             {{"TWO.IMD", "BLANK.IMG", "ONE.IMG"}, "set.zip"}}) {
      Pack(w, members, w / archive);
    }
  }

  std::string BatchStream(const std::vector<fs::path>& images, BatchRun* run = nullptr,
                          const std::vector<std::string>& more = {}) {
    const fs::path out = work.Path() / "out.prn";
    // Without this, a batch that writes nothing would hand back the stream of an earlier call as
    // its own. Removing a file that is not there is no error.
    fs::remove(out);
    std::vector<std::string> arguments = ChoiceArguments(LabelChoice{});
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.insert(arguments.end(), {"--params", params.string(), "-o", out.string()});
    for (const fs::path& image : images) arguments.push_back(image.string());
    const BatchRun done = Batch(arguments);
    if (run) *run = done;
    return work.Read("out.prn");
  }
};

TEST_F(ArchivedImages, EachKindPrintsWhatTheRawImagePrintsInTheProgramAndTheBatch) {
  const std::string raw = Interactive(work.Path() / "ONE.IMG", Params{}, LabelChoice{});
  // Had the program printed nothing, empty streams would equal each other and the comparisons
  // below would pass, so the test stops here.
  ASSERT_NE(raw.find("INSTALL.EXE"), std::string::npos) << "the program printed";
  std::vector<fs::path> images;
  for (const std::string kind :
       {"ONE.IMD", "ONE.TD0", "ONE.CQM", "imd.zip", "td0.7z", "cqm.tar.xz", "ONE.IMG.gz"}) {
    SCOPED_TRACE(kind);
    images.push_back(work.Path() / kind);
    EXPECT_EQ(Interactive(images.back(), Params{}, LabelChoice{}), raw);
  }
  // All seven hold the same diskette, so the stream of the single batch run is the raw one seven
  // times over.
  std::string expected;
  for (std::size_t i = 0; i < images.size(); ++i) expected += raw;
  BatchRun run;
  EXPECT_EQ(BatchStream(images, &run), expected);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.report, "7 images, 7 labels, 0 refused\n");
}

TEST_F(ArchivedImages, EveryDisketteOfAnArchiveIsLabelledAndNamedByItsMember) {
  const fs::path set = work.Path() / "set.zip";
  std::vector<std::string> order = ArchiveOrder(set);
  // The streams and records below are expected in this order, so another order ends the test here.
  ASSERT_EQ(order, (std::vector<std::string>{"TWO.IMD", "BLANK.IMG", "ONE.IMG"}));
  BatchRun run;
  const fs::path records = work.Path() / "records.csv";
  const std::string stream =
      BatchStream({set, work.Path() / "TWO.IMG"}, &run, {"--report", records.string()});
  const std::string two = Interactive(work.Path() / "TWO.IMG", Params{}, LabelChoice{});
  const std::string one = Interactive(work.Path() / "ONE.IMG", Params{}, LabelChoice{});
  // The archive gives TWO, then nothing for BLANK, then ONE, and the raw TWO.IMG follows. That is
  // 3 members and 1 file, hence 4 images, with 3 labels and a status of 1 for the refusal.
  EXPECT_EQ(stream, two + one + two);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.report, "4 images, 3 labels, 1 refused\nrefused " + set.string() +
                            ":BLANK.IMG: no files to list\n");
  std::vector<std::string> named = {"image"};
  std::vector<std::string> members;
  // A refused image has its row too. The raw image's member and container are empty, which leaves
  // the bare "||" after its path.
  for (const auto& row : CsvRows(work.Read("records.csv"))) {
    named.push_back(row.at("image"));
    members.push_back(row.at("path") + "|" + row.at("member") + "|" + row.at("container"));
  }
  // The archive and its member apart, whatever either name holds.
  EXPECT_EQ(members,
            (std::vector<std::string>{
                set.string() + "|TWO.IMD|zip", set.string() + "|BLANK.IMG|zip",
                set.string() + "|ONE.IMG|zip", (work.Path() / "TWO.IMG").string() + "||"}));
  EXPECT_EQ(named, (std::vector<std::string>{"image", set.string() + ":TWO.IMD",
                                             set.string() + ":BLANK.IMG", set.string() + ":ONE.IMG",
                                             (work.Path() / "TWO.IMG").string()}));
  // The program takes the archive's first diskette.
  EXPECT_EQ(Interactive(set, Params{}, LabelChoice{}), two);
}

TEST_F(ArchivedImages, AnArchiveOfNoDisketteOrADamagedOneIsRefusedByItsName) {
  work.Write("NOTES.TXT", "notes");
  Pack(work.Path(), {"NOTES.TXT"}, work.Path() / "notes.tar");
  const std::string zip = work.Read("imd.zip");
  // A zip ends with the record that locates its directory of members, so losing the last 100 bytes
  // loses that record.
  work.Write("cut.zip", zip.substr(0, zip.size() - 100));
  BatchRun run;
  // The good ONE.IMD comes last, so the one label in the report shows that two refusals did not
  // stop the batch.
  BatchStream({work.Path() / "notes.tar", work.Path() / "cut.zip", work.Path() / "ONE.IMD"}, &run);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.report, "3 images, 1 label, 2 refused\nrefused " +
                            (work.Path() / "notes.tar").string() +
                            ": not a FAT12 or FAT16 diskette image: the tar archive holds no "
                            "diskette image\nrefused " +
                            (work.Path() / "cut.zip").string() +
                            ": a damaged diskette image: the zip archive is damaged\n");
}

}  // namespace
}  // namespace kestovar::testing
