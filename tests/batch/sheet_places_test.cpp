// Where the labels of a batch land on the paper: from a given place of a partly used sheet,
// each image's labels as many times as asked, and drawn as kestovar-render draws them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "batch_fixture.h"
#include "drawing/label_document.h"
#include "drawing/sheet_layout.h"
#include "stock/stock_library.h"
#include "support/csv_rows.h"
#include "support/pdf_text.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

constexpr double kPointsPerInch = 72;

// A label of the paper: its page, and its place on the page from 1, row by row.
struct Place {
  int page;
  int place;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 mistakes a defaulted <=> for a 0
  auto operator<=>(const Place&) const = default;
};

// The place whose edge holds the word's middle; place 0 when none does.
Place PlaceOf(const PdfWord& word, const drawing::SheetLayout& sheet) {
  const double x = (word.xMin + word.xMax) / 2 / kPointsPerInch;
  const double y = (word.yMin + word.yMax) / 2 / kPointsPerInch;
  for (int place = 0; place < sheet.LabelsPerPage(); ++place) {
    const drawing::Rect edge = sheet.LabelEdge(place);
    if (x >= edge.x && x < edge.x + edge.width && y >= edge.y && y < edge.y + edge.height) {
      return {word.page, place + 1};
    }
  }
  return {word.page, 0};
}

// Which labels each inked place shows, told by the first name of each label: "B1+B2" for a
// place that holds two, the first above.
std::map<Place, std::string> LabelsByPlace(const fs::path& pdf, const drawing::SheetLayout& sheet,
                                           const std::map<std::string, std::string>& firsts) {
  std::map<Place, std::string> labels;
  for (const PdfWord& word : PdfWords(pdf)) {
    if (const auto first = firsts.find(word.text); first != firsts.end()) {
      std::string& shown = labels[PlaceOf(word, sheet)];
      shown += (shown.empty() ? "" : "+") + first->second;
    }
  }
  return labels;
}

// A built-in sheet, or a stock of the label templates installed.
drawing::SheetLayout SheetNamed(const std::string& name) {
  if (const std::optional<drawing::SheetLayout> sheet = drawing::FindSheetLayout(name)) {
    return *sheet;
  }
  return stock::StockLibrary(stock::InstalledTemplateFolders()).Find(name).sheet.value();
}

class SheetPlaces : public BatchFixture, public ::testing::Test {
 protected:
  SheetPlaces() { fs::create_directories(out); }
  fs::path out = work / "out";
};

TEST_F(SheetPlaces, TheFirstLabelGoesToTheGivenPlaceAndEachImageComesAsOftenAsAsked) {
  // A: one label; B: two (40 names), its second label begun by name 37.
  const fs::path a = Image("-f 1440", NumberedNames("A", 3));
  const fs::path b = Image("-f 720", NumberedNames("B", 40));
  const std::map<std::string, std::string> firsts = {
      {"A1.TXT", "A"}, {"B1.TXT", "B1"}, {"B37.TXT", "B2"}};
  const struct {
    std::string sheet;
    int first;
    std::map<Place, std::string> expected;
  } cases[] = {
      // One label a page: the copies follow each other, page by page.
      {"strip",
       1,
       {{{1, 1}, "A"},
        {{2, 1}, "A"},
        {{3, 1}, "B1"},
        {{4, 1}, "B2"},
        {{5, 1}, "B1"},
        {{6, 1}, "B2"}}},
      // The last four places of a sheet of 20, then the next sheet from its top.
      {"letter-2x10",
       17,
       {{{1, 17}, "A"},
        {{1, 18}, "A"},
        {{1, 19}, "B1"},
        {{1, 20}, "B2"},
        {{2, 1}, "B1"},
        {{2, 2}, "B2"}}},
      // A place in the right column, on a sheet of 16.
      {"a4-2x8",
       14,
       {{{1, 14}, "A"},
        {{1, 15}, "A"},
        {{1, 16}, "B1"},
        {{2, 1}, "B2"},
        {{2, 2}, "B1"},
        {{2, 3}, "B2"}}},
      // A diskette's square labels: each image's labels on one label, 9 a sheet.
      {"avery-5196", 8, {{{1, 8}, "A"}, {{1, 9}, "A"}, {{2, 1}, "B1+B2"}, {{2, 2}, "B1+B2"}}},
      {"a4-2x8",
       1,
       {{{1, 1}, "A"},
        {{1, 2}, "A"},
        {{1, 3}, "B1"},
        {{1, 4}, "B2"},
        {{1, 5}, "B1"},
        {{1, 6}, "B2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet + " from " + std::to_string(c.first));
    const fs::path pdf = out / (c.sheet + std::to_string(c.first) + ".pdf");
    std::vector<std::string> arguments = {
        "--params", params.string(), "--sheet", c.sheet, "--copies", "2", "-o", pdf.string()};
    if (c.first != 1) arguments.insert(arguments.end(), {"--first", std::to_string(c.first)});
    const fs::path report = out / (c.sheet + std::to_string(c.first) + ".csv");
    arguments.insert(arguments.end(), {"--report", report.string(), a.string(), b.string()});
    const BatchRun run = Batch(arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.report, "2 images, 6 labels, 0 refused\n");
    EXPECT_EQ(LabelsByPlace(pdf, SheetNamed(c.sheet), firsts), c.expected);
    // The report says each image's labels are where the sheets have them.
    std::map<std::string, std::string> placesOf;
    for (const auto& [place, first] : c.expected) {
      std::string& places = placesOf[first.substr(0, 1)];
      places += (places.empty() ? "" : "\n") + std::to_string(place.page) + ":" +
                std::to_string(place.place);
    }
    const auto rows = CsvRows(FileBytes(report));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("label_places"), placesOf["A"]);
    EXPECT_EQ(rows[1].at("label_places"), placesOf["B"]);
    EXPECT_EQ(PdfPageCount(pdf), c.expected.rbegin()->first.page) << "no empty page at the end";
  }
}

TEST_F(SheetPlaces, OutlineAndLookDrawAsTheDrawingOfTheSameStream) {
  const fs::path disk = Folder("disk", NumberedNames("D", 5));
  const fs::path prn = out / "labels.prn";
  ASSERT_EQ(Batch({"--params", params.string(), "--date", "1987-05-18", "-o", prn.string(),
                   disk.string()})
                .status,
            0);
  const drawing::SheetLayout sheet = *drawing::FindSheetLayout("letter-2x10");
  const std::string stream = FileBytes(prn);
  for (const bool outline : {false, true}) {
    for (const drawing::Look look : {drawing::Look::kFont, drawing::Look::kDots}) {
      const std::string name = std::string(outline ? "outline" : "plain") +
                               (look == drawing::Look::kDots ? "-dots" : "-font");
      SCOPED_TRACE(name);
      const fs::path expected = out / (name + "-expected.png");
      {
        drawing::LabelDocument document(expected,
                                        {.sheet = sheet, .outline = outline, .look = look});
        document.AddStream(
            std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()), 1);
        document.Close();
      }
      const fs::path drawn = out / (name + ".png");
      std::vector<std::string> arguments = {"--params", params.string(), "--date", "1987-05-18",
                                            "--sheet",  "letter-2x10",   "-o",     drawn.string()};
      if (outline) arguments.push_back("--outline");
      if (look == drawing::Look::kDots) arguments.insert(arguments.end(), {"--look", "dots"});
      arguments.push_back(disk.string());
      ASSERT_EQ(Batch(arguments).status, 0);
      EXPECT_EQ(FileBytes(drawn), FileBytes(expected));
    }
  }
  EXPECT_NE(FileBytes(out / "plain-font.png"), FileBytes(out / "outline-dots.png"));
  EXPECT_NE(FileBytes(out / "plain-font.png"), FileBytes(out / "plain-dots.png"));
}

}  // namespace
}  // namespace kestovar::testing
