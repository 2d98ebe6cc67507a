// The program's own label jobs drawn on each paper: pages, where each label goes, and every
// name found again by an independent PDF reader.
#include <gtest/gtest.h>

#include "drawing/label_document.h"
#include "support/pdf_text.h"
#include "support/program_labels.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::DrawingOptions;
using drawing::LabelDocument;
using drawing::SheetLayout;

constexpr double kPoints = 72;

// Label 0 holds names 1 to 36, label 1 names 37 to 72, label 2 names 73 to 112.
std::vector<std::string> NamesOfLabel(int names, int label) {
  const int first = label == 0 ? 1 : label == 1 ? 37 : 73;
  const int last = std::min(names, label == 0 ? 36 : label == 1 ? 72 : 112);
  const std::vector<std::string> all = JobNames(names);
  return {all.begin() + first - 1, all.begin() + std::max(last, first - 1)};
}

drawing::Rect ToPoints(const drawing::Rect& inches) {
  return {inches.x * kPoints, inches.y * kPoints, inches.width * kPoints, inches.height * kPoints};
}

// The label and its print area together: on the strip the last line of a third label lies
// below the 15/16 inch label, inside the inch of paper it moves.
PdfArea AreaOfLabel(const SheetLayout& sheet, int label) {
  const drawing::Rect edge = ToPoints(sheet.LabelEdge(label % sheet.LabelsPerPage()));
  const drawing::Rect area = ToPoints(sheet.PrintArea(label % sheet.LabelsPerPage()));
  return {edge.x, std::min(edge.y, area.y), edge.width, std::max(edge.height, area.height)};
}

struct Case {
  ProgramJob job;
  const char* sheet;
  std::string pageSize;
};

TEST(ProgramJobs, EachLabelOnItsPlaceWithEveryNameInOrder) {
  const Case cases[] = {
      {{.names = 1, .type = 1, .date = true}, "strip", "252 x 72 pts"},
      {{.names = 37, .type = 4, .date = false}, "strip", "252 x 72 pts"},
      {{.names = 113, .type = 1, .date = false}, "strip", "252 x 72 pts"},
      {{.names = 1, .type = 4, .date = false}, "letter-2x10", "612 x 792 pts (letter)"},
      {{.names = 37, .type = 1, .date = true}, "letter-2x10", "612 x 792 pts (letter)"},
      {{.names = 113, .type = 4, .date = true}, "letter-2x10", "612 x 792 pts (letter)"},
      {{.names = 1, .type = 1, .date = false}, "a4-2x8", "595.276 x 841.89 pts (A4)"},
      {{.names = 37, .type = 4, .date = true}, "a4-2x8", "595.276 x 841.89 pts (A4)"},
      {{.names = 113, .type = 1, .date = true}, "a4-2x8", "595.276 x 841.89 pts (A4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.job.names << " names, type " << c.job.type
                                      << (c.job.date ? ", date, " : ", ") << c.sheet);
    const SheetLayout sheet = *drawing::FindSheetLayout(c.sheet);
    TempFolder folder;
    const std::filesystem::path pdf = folder.Path() / "labels.pdf";
    LabelDocument document(pdf, DrawingOptions{.sheet = sheet});
    document.AddStream(StreamBytes(PrintedStream(c.job)), c.job.type);
    document.Close();

    const int labels = c.job.names <= 36 ? 1 : c.job.names <= 72 ? 2 : 3;
    EXPECT_EQ(document.LabelCount(), labels);
    EXPECT_EQ(document.SkippedCommands(), 0);
    EXPECT_EQ(PdfPageCount(pdf), (labels + sheet.LabelsPerPage() - 1) / sheet.LabelsPerPage());
    EXPECT_EQ(PdfPageSize(pdf), c.pageSize);

    for (int label = 0; label < labels; ++label) {
      SCOPED_TRACE(::testing::Message() << "label " << label + 1);
      const int page = label / sheet.LabelsPerPage() + 1;
      const std::string text = PdfText(pdf, page, AreaOfLabel(sheet, label));
      EXPECT_EQ(JobNamesIn(text), NamesOfLabel(c.job.names, label));
      EXPECT_NE(text.find("Diskette Directory"), std::string::npos);
      const bool dated = label > 0 || c.job.date;
      EXPECT_EQ(text.find(kJobDate) != std::string::npos, dated);
      if (label > 0) {
        EXPECT_NE(text.find("Label # " + std::to_string(label + 1)), std::string::npos);
      }
    }

    // Every word inside the 3½ inch of one label's print area.
    for (const PdfWord& word : PdfWords(pdf)) {
      SCOPED_TRACE(word.text);
      bool inside = false;
      for (int place = 0; place < sheet.LabelsPerPage(); ++place) {
        const drawing::Rect area = ToPoints(sheet.PrintArea(place));
        const double middle = (word.yMin + word.yMax) / 2;
        if (middle < area.y || middle > area.y + area.height) continue;
        inside = inside || (word.xMin >= area.x && word.xMax <= area.x + area.width);
      }
      EXPECT_TRUE(inside) << word.xMin << " to " << word.xMax << " at " << word.yMin;
    }
  }
}

// A second printing of the job ("P" at the closing prompt) goes on the places that follow.
TEST(ProgramJobs, AJobPrintedAgainFollowsOnTheSheet) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.Path() / "again.pdf";
  const SheetLayout sheet = *drawing::FindSheetLayout("letter-2x10");
  LabelDocument document(pdf, DrawingOptions{.sheet = sheet});
  document.AddStream(StreamBytes(PrintedStream({.names = 40, .type = 2, .printings = 2})), 2);
  document.AddStream(StreamBytes(PrintedStream({.names = 5, .type = 2})), 2);
  document.Close();
  EXPECT_EQ(document.LabelCount(), 5);
  for (int label = 0; label < 5; ++label) {
    const std::string text = PdfText(pdf, 1, AreaOfLabel(sheet, label));
    const std::vector<std::string> expected =
        label == 4 ? NamesOfLabel(5, 0) : NamesOfLabel(40, label % 2);
    EXPECT_EQ(JobNamesIn(text), expected) << "label " << label + 1;
  }
}

// Twenty labels with bold headings: a few kilobytes that a strict reader checks clean, with
// each heading found once.
TEST(ProgramJobs, AFullSheetIsASmallCleanPdf) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.Path() / "sheet.pdf";
  LabelDocument document(pdf, DrawingOptions{.sheet = *drawing::FindSheetLayout("letter-2x10")});
  for (int job = 0; job < 10; ++job) {
    document.AddStream(StreamBytes(PrintedStream({.names = 72, .type = 1})), 1);
  }
  document.Close();
  ASSERT_EQ(PdfPageCount(pdf), 1);
  EXPECT_LT(std::filesystem::file_size(pdf), 40000u);
  const CommandResult check = RunShellCommand("qpdf --check '" + pdf.string() + "' 2>&1");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
  const std::string text = PdfText(pdf, 1);
  int headings = 0;
  for (auto at = text.find("Diskette Directory"); at != std::string::npos;
       at = text.find("Diskette Directory", at + 1)) {
    ++headings;
  }
  EXPECT_EQ(headings, 20);
  EXPECT_EQ(JobNamesIn(text).size(), 720u);
}

// The tab moves the print right of the head's home, and the label stands there: every name
// of the job is on its label at any tab, and what a large tab still pushes past the label's
// edge is counted and is no text over the next label.
TEST(ProgramJobs, TheLabelStandsWhereTheTabPutsThePrint) {
  for (const char* sheetName : {"strip", "letter-2x10"}) {
    for (const int tab : {0, 2, 5, 10, 40}) {
      SCOPED_TRACE(::testing::Message() << sheetName << ", tab " << tab);
      const SheetLayout sheet = *drawing::FindSheetLayout(sheetName);
      TempFolder folder;
      const std::filesystem::path pdf = folder.Path() / "tab.pdf";
      LabelDocument document(pdf, DrawingOptions{.sheet = sheet});
      document.AddStream(StreamBytes(PrintedStream({.names = 40, .type = 1, .tab = tab})), 1, tab);
      document.Close();
      ASSERT_EQ(document.LabelCount(), 2);
      for (int label = 0; label < 2; ++label) {
        const int page = label / sheet.LabelsPerPage() + 1;
        const std::string text = PdfText(pdf, page, AreaOfLabel(sheet, label));
        if (tab < 40) {
          EXPECT_EQ(JobNamesIn(text), NamesOfLabel(40, label)) << "label " << label + 1;
        }
        EXPECT_NE(text.find(kJobDate), std::string::npos) << "label " << label + 1;
      }
      EXPECT_EQ(document.CharactersOutside() > 0, tab == 40);
      for (const PdfWord& word : PdfWords(pdf)) {
        bool inside = false;
        for (int place = 0; place < sheet.LabelsPerPage(); ++place) {
          const PdfArea area = AreaOfLabel(sheet, place);
          inside =
              inside || (word.xMin >= area.x - 0.01 && word.xMax <= area.x + area.width + 0.01);
        }
        EXPECT_TRUE(inside) << word.text << " from " << word.xMin << " to " << word.xMax;
      }
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
