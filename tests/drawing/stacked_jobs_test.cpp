// Labels smaller than the print, or square ones (a 3½-inch diskette's): each label job on a
// label of its own, its one to three labels one under the other, scaled together, whether the
// printer is sent a job in one stream or a label at a time.
#include <gtest/gtest.h>

#include "drawing/label_document.h"
#include "drawing/place_filler.h"
#include "support/pdf_text.h"
#include "support/program_labels.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::DrawingOptions;
using drawing::LabelDocument;
using drawing::SheetLayout;

constexpr double kPoints = 72;

// Three columns of 2¾ inch squares on letter paper, a sixteenth of an inch of margin.
SheetLayout DisketteSheet() {
  constexpr double kSide = 2.75;
  constexpr double kMargin = 0.0625;
  const drawing::LabelGrid grid{
      .columns = 3, .rows = 3, .x = 0.125, .y = 0.5, .across = 2.75, .down = 3};
  return {.name = "diskettes",
          .paper = "test",
          .pageWidth = 8.5,
          .pageHeight = 11,
          .labelWidth = kSide,
          .labelHeight = kSide,
          .round = 0.0625,
          .margin = kMargin,
          .labels = drawing::PlacesOf({&grid, 1}, kSide, kSide),
          .fit = drawing::FitOf(kSide, kSide, kMargin)};
}

// As the program sends a job: a stream a label, each closed by the end-of-file byte.
std::vector<std::string> LabelStreams(const std::string& job) {
  std::vector<std::string> streams;
  std::size_t start = 0;
  for (std::size_t end = job.find('\x1a'); end != std::string::npos;
       start = end + 1, end = job.find('\x1a', start)) {
    streams.push_back(job.substr(start, end + 1 - start));
  }
  if (start < job.size()) streams.push_back(job.substr(start));
  return streams;
}

PdfArea InsideMargin(const SheetLayout& sheet, int place) {
  const drawing::Rect edge = sheet.LabelEdge(place);
  return {(edge.x + sheet.margin) * kPoints, (edge.y + sheet.margin) * kPoints,
          (edge.width - 2 * sheet.margin) * kPoints, (edge.height - 2 * sheet.margin) * kPoints};
}

TEST(StackedJobs, EachJobOnALabelOfItsOwnInsideItsMargin) {
  const SheetLayout sheet = DisketteSheet();
  ASSERT_TRUE(sheet.fit.stacked);
  EXPECT_NEAR(sheet.fit.scale, 0.75, 1e-9) << "2 5/8 inch of the 3 1/2";
  const int jobs[] = {1, 37, 112, 72};
  for (const bool aStreamALabel : {false, true}) {
    SCOPED_TRACE(aStreamALabel ? "a stream a label" : "a stream a job");
    TempFolder folder;
    const std::filesystem::path pdf = folder.Path() / "diskettes.pdf";
    LabelDocument document(pdf, DrawingOptions{.sheet = sheet, .outline = true});
    for (const int names : jobs) {
      const std::string job = PrintedStream({.names = names, .type = 1});
      for (const std::string& stream : aStreamALabel ? LabelStreams(job) : std::vector{job}) {
        document.AddStream(StreamBytes(stream), 1);
      }
    }
    document.Close();
    ASSERT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(document.CharactersOutside(), 0);
    for (int place = 0; place < 4; ++place) {
      SCOPED_TRACE("place " + std::to_string(place + 1));
      const std::string text = PdfText(pdf, 1, InsideMargin(sheet, place));
      EXPECT_EQ(JobNamesIn(text), JobNames(jobs[place])) << "the job's names, top to bottom";
    }
    EXPECT_TRUE(JobNamesIn(PdfText(pdf, 1, InsideMargin(sheet, 4))).empty());
    // Every word inside the margin of a label.
    for (const PdfWord& word : PdfWords(pdf)) {
      bool inside = false;
      for (int place = 0; place < sheet.LabelsPerPage(); ++place) {
        const PdfArea area = InsideMargin(sheet, place);
        inside = inside || (word.xMin >= area.x && word.xMax <= area.x + area.width &&
                            word.yMin >= area.y && word.yMax <= area.y + area.height);
      }
      EXPECT_TRUE(inside) << word;
    }
  }
}

// The same job printed again ("P" at the closing prompt) is a job again, on the next label.
TEST(StackedJobs, AJobPrintedAgainAndTheUsedPlacesTakeLabelsOfTheirOwn) {
  const SheetLayout sheet = DisketteSheet();
  TempFolder folder;
  const std::filesystem::path pdf = folder.Path() / "again.pdf";
  LabelDocument document(pdf, DrawingOptions{.sheet = sheet});
  document.SkipLabels(2);
  document.AddStream(StreamBytes(PrintedStream({.names = 40, .type = 1, .printings = 2})), 1);
  document.Close();
  EXPECT_TRUE(JobNamesIn(PdfText(pdf, 1, InsideMargin(sheet, 0))).empty());
  EXPECT_TRUE(JobNamesIn(PdfText(pdf, 1, InsideMargin(sheet, 1))).empty());
  EXPECT_EQ(JobNamesIn(PdfText(pdf, 1, InsideMargin(sheet, 2))), JobNames(40));
  EXPECT_EQ(JobNamesIn(PdfText(pdf, 1, InsideMargin(sheet, 3))), JobNames(40));
}

// Which place each label of the paper goes on, and which places no later label can change.
TEST(StackedJobs, APlaceTakesAJobsLabelsAndAtMostThree) {
  const auto heading = [](const std::string& text) {
    drawing::LabelInk ink;
    std::int64_t column = 0;
    for (const char c : text) {
      escp::Glyph glyph;
      glyph.code = static_cast<std::uint8_t>(c);
      glyph.column = column;
      if (c != ' ') ink.text.push_back(glyph);
      column += 12;
    }
    return ink;
  };
  const drawing::LabelInk first = heading("Diskette Directory  May 18,`87");
  const drawing::LabelInk second = heading("Diskette Directory  May 18,`87           Label # 2");
  const drawing::LabelInk third = heading("Diskette Directory  May 18,`87           Label # 3");
  const drawing::LabelInk blank;
  struct Step {
    const drawing::LabelInk* ink;
    std::int64_t place;
    std::int64_t final;
  };
  const std::vector<Step> steps = {
      {&second, 0, 0},  // a later label with no job before it begins one
      {&first, 1, 1},  {&second, 1, 1}, {&third, 1, 2},  {&third, 2, 2},
      {&blank, -1, 2}, {&first, 3, 3},  {&blank, -1, 3}, {&third, 3, 3},
  };
  drawing::PlaceFiller stacked(DisketteSheet());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("label " + std::to_string(i));
    EXPECT_EQ(stacked.Take(*steps[i].ink), steps[i].place);
    EXPECT_EQ(stacked.FinalPlaces(), steps[i].final);
  }
  stacked.Skip(1);
  EXPECT_EQ(stacked.FinalPlaces(), 5) << "a place skipped closes the one before it";
  EXPECT_EQ(stacked.Take(second), 5);

  // Where a user finds them, and how many a job takes.
  const SheetLayout letter = *drawing::FindSheetLayout("letter-2x10");
  EXPECT_EQ(drawing::PageAndPlaceOf(DisketteSheet(), 5), (drawing::PageAndPlace{1, 6}));
  EXPECT_EQ(drawing::PageAndPlaceOf(DisketteSheet(), 9), (drawing::PageAndPlace{2, 1}));
  EXPECT_EQ(drawing::PageAndPlaceOf(letter, 45), (drawing::PageAndPlace{3, 6}));
  EXPECT_EQ(drawing::PlacesOfJob(DisketteSheet(), 3), 1);
  EXPECT_EQ(drawing::PlacesOfJob(letter, 3), 3);

  drawing::PlaceFiller actual(letter);
  for (std::int64_t place = 0; place < 4; ++place) {
    EXPECT_EQ(actual.Take(place == 2 ? blank : second), place);
    EXPECT_EQ(actual.FinalPlaces(), place + 1);
  }
}

}  // namespace
}  // namespace kestovar::testing
