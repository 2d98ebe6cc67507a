// A drawn output holds the labels the printer stream would print, one after another.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "batch_fixture.h"
#include "support/pdf_text.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// The words of the text that are names from the set, in the order they stand.
std::vector<std::string> NamesIn(const std::string& text, const std::set<std::string>& names) {
  // Names are kept as often as they occur and in reading order, so a label that is missing,
  // doubled or out of place makes the result differ from the expected list.
  std::vector<std::string> found;
  std::istringstream words(text);
  // Extraction splits at whitespace, so a name counts only when it stands as a whole word;
  // headings and other text on the label drop out.
  for (std::string word; words >> word;) {
    if (names.contains(word)) found.push_back(word);
  }
  return found;
}

// Each test gets its own output folder below the fixture's work folder. FilesIn(out) can therefore
// be compared with an exact list: what is there was written by that test or by the batches it ran.
class DrawnOutput : public BatchFixture, public ::testing::Test {
 protected:
  DrawnOutput() { fs::create_directories(out); }
  fs::path out = work / "out";
};

TEST_F(DrawnOutput, EveryLabelOfEveryImageInOrderOnEachSheet) {
  // One, two and three labels (113 names: the third label ends at name 112), and a folder.
  const std::vector<std::vector<std::string>> contents = {
      NumberedNames("A", 3), NumberedNames("B", 40), NumberedNames("C", 113), {"D1.TXT", "D2.TXT"}};
  // The drives are handed to the batch in this order, and the expected names below are gathered in
  // the same order.
  const std::vector<fs::path> drives = {Image("-f 1440", contents[0]), Image("-f 720", contents[1]),
                                        Image("-f 1440", contents[2]), Folder("d", contents[3])};
  std::vector<std::string> printed;
  for (const auto& names : contents) {
    // A list longer than 112 names is cut there: of the 113 names of C the last is on no label,
    // while A gives all 3 and B all 40. The signed size matches the type std::min is given.
    printed.insert(printed.end(), names.begin(),
                   names.begin() + std::min<std::ptrdiff_t>(std::ssize(names), 112));
  }
  const std::set<std::string> all(printed.begin(), printed.end());

  // The four drives give 1 + 2 + 3 + 1 = 7 labels: seven pages of one label on the strip, a single
  // page on either sheet.
  const struct {
    std::string sheet;
    int pages;
    std::string size;
  } cases[] = {
      {"strip", 7, "252 x 72 pts"},
      {"letter-2x10", 1, "612 x 792 pts (letter)"},
      {"a4-2x8", 1, "595.276 x 841.89 pts (A4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    const fs::path pdf = out / (c.sheet + ".pdf");
    std::vector<std::string> arguments = {"--params", params.string(), "--sheet", c.sheet,
                                          "-o",       pdf.string()};
    for (const fs::path& drive : drives) arguments.push_back(drive.string());
    const BatchRun run = Batch(arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    // Only drives[2] loses a name, its 113th, and that does not count as a refusal, so the status
    // stays 0.
    EXPECT_EQ(run.report, "4 images, 7 labels, 0 refused\n1 image with names left off: " +
                              drives[2].string() + "\n");
    EXPECT_EQ(PdfPageCount(pdf), c.pages);
    EXPECT_EQ(PdfPageSize(pdf), c.size);
    if (c.sheet == "strip") {
      // One label a page: the pages in order give the labels in order.
      std::string text;
      // Pages count from 1, and the newline keeps the last word of one page from running into the
      // first of the next.
      for (int page = 1; page <= c.pages; ++page) text += PdfText(pdf, page) + "\n";
      EXPECT_EQ(NamesIn(text, all), printed);
    }
  }
}

TEST_F(DrawnOutput, PicturesTakeAFileAPage) {
  std::vector<fs::path> drives;
  // Forty names take two labels, so the twelve images give 24.
  for (int i = 0; i < 12; ++i) drives.push_back(Image("-f 1440", NumberedNames("F", 40)));
  for (const char* extension : {".png", ".svg"}) {
    std::vector<std::string> arguments = {
        "--params", params.string(),
        "--sheet",  "a4-2x8",
        "-o",       (out / (std::string("sheet") + extension)).string()};
    for (const fs::path& drive : drives) arguments.push_back(drive.string());
    EXPECT_EQ(Batch(arguments).status, 0);
    // 24 labels on sheets of 16, and no temporary file left.
    EXPECT_EQ(FilesIn(out), (std::vector<fs::path>{out / (std::string("sheet-2") + extension),
                                                   out / (std::string("sheet") + extension)}));

    // A shorter batch to the same name: the earlier batch's second sheet is not part of it.
    EXPECT_EQ(Batch({"--params", params.string(), "--sheet", "a4-2x8", "-o",
                     (out / (std::string("sheet") + extension)).string(), drives[0].string()})
                  .status,
              0);
    EXPECT_EQ(FilesIn(out), std::vector<fs::path>{out / (std::string("sheet") + extension)});
    // The folder must be empty for the next extension, or the .png left here would turn up in the
    // .svg listing.
    fs::remove(out / (std::string("sheet") + extension));
  }
}

// The offset moves every label of the sheet; a printer stream has no sheet to move.
TEST_F(DrawnOutput, TheOffsetMovesTheLabelsOnTheSheets) {
  const fs::path disk = Folder("d", {"A.TXT", "B.TXT"});
  // Runs one batch and gives back where the first A.TXT stands on its sheet. When there is none,
  // the failure is recorded and an empty word returned, since a fatal assertion cannot be used in
  // a lambda that returns a value.
  const auto firstName = [&](const std::string& offset, const std::string& name) {
    std::vector<std::string> arguments = {
        "--params", params.string(),       "--sheet",    "letter-2x10",
        "-o",       (out / name).string(), disk.string()};
    // With no offset the option is left out altogether, so the plain run shows the position the
    // move is measured from.
    if (!offset.empty()) arguments.insert(arguments.begin(), {"--offset", offset});
    const BatchRun run = Batch(arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const PdfWord& word : PdfWords(out / name)) {
      if (word.text == "A.TXT") return word;
    }
    ADD_FAILURE() << "no A.TXT on " << name;
    return PdfWord{};
  };
  const PdfWord plain = firstName("", "plain.pdf");
  const PdfWord moved = firstName("-1.5mm,0.03in", "moved.pdf");
  // PDF positions are in points, 72 to the inch: -1.5 mm is about -4.25 points across, and 0.03 in
  // is 2.16 points added to yMin.
  EXPECT_NEAR(moved.xMin - plain.xMin, -1.5 * 72 / 25.4, 0.05);
  EXPECT_NEAR(moved.yMin - plain.yMin, 0.03 * 72, 0.05);

  const BatchRun stream = Batch({"--params", params.string(), "--offset", "1,1", "-o",
                                 (out / "labels.prn").string(), disk.string()});
  EXPECT_EQ(stream.status, 2);
  EXPECT_NE(stream.errors.find("--offset: moving the labels is for .pdf, .png and .svg"),
            std::string::npos)
      << stream.errors;
  EXPECT_FALSE(fs::exists(out / "labels.prn"));
}

// A batch that labels nothing writes nothing: an earlier picture of the name stays as it was.
TEST_F(DrawnOutput, NoLabelNoFileAndAnUnknownSheetIsABadArgument) {
  const fs::path empty = Folder("empty", {});
  std::ofstream(out / "none.pdf") << "earlier labels";
  std::ofstream(out / "none.png") << "earlier page 1";
  std::ofstream(out / "none-2.png") << "earlier page 2";
  // Taken before any run, this listing is what every later one in the test must equal.
  const std::vector<fs::path> before = FilesIn(out);
  for (const char* name : {"none.pdf", "none.png"}) {
    SCOPED_TRACE(name);
    const BatchRun run =
        Batch({"--params", params.string(), "-o", (out / name).string(), empty.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.report.find("no label was made"), std::string::npos) << run.report;
    EXPECT_EQ(FilesIn(out), before);
  }
  // The listing compares names alone; the bytes show that the files were not rewritten in place.
  EXPECT_EQ(FileBytes(out / "none.pdf"), "earlier labels");
  EXPECT_EQ(FileBytes(out / "none.png"), "earlier page 1");
  EXPECT_EQ(FileBytes(out / "none-2.png"), "earlier page 2");

  const BatchRun unknown = Batch({"--params", params.string(), "--sheet", "letter-3x10", "-o",
                                  (out / "x.pdf").string(), Folder("d", {"A.TXT"}).string()});
  // Status 2 marks a bad argument, where a batch that ran but refused its image gave 1 above.
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.errors.starts_with(
      "kestovar-batch: --sheet 'letter-3x10': no label stock of that name is installed; the "
      "nearest names: letter-2x10, "))
      << unknown.errors;
  EXPECT_EQ(FilesIn(out), before);
}

}  // namespace
}  // namespace kestovar::testing
