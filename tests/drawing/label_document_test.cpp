#include "drawing/label_document.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "drawing/drawing_error.h"
#include "drawing/memory_pages.h"
#include "support/pdf_text.h"
#include "support/scripted_host.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::DrawingOptions;
using drawing::LabelDocument;

const std::string E = "\x1b";

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Renders one stream of a type 1 printer.
void Render(const std::filesystem::path& path, const std::string& stream,
            const DrawingOptions& options = {}) {
  LabelDocument document(path, options);
  document.AddStream(BytesOf(stream), 1);
  document.Close();
}

std::string Lines(int count, const std::string& prefix) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += prefix + std::to_string(i) + "\r\n";
  return lines;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Lines are 1/12 inch apart (ESC 3 18 on a type 1 printer): the 13th starts at the next label's
// top edge, the 12th has its baseline past the edge, and the paper carries the 14th on.
TEST(LabelDocument, LinesPastTheLabelGoOnTheNextOne) {
  TempFolder folder;
  const auto pdf = folder.Path() / "lines.pdf";
  Render(pdf, E + "3\x12" + Lines(14, "LINE"));
  ASSERT_EQ(PdfPageCount(pdf), 2);
  const std::string first = PdfText(pdf, 1);
  const std::string second = PdfText(pdf, 2);
  EXPECT_TRUE(Contains(first, "LINE1\n") && Contains(first, "LINE11\n")) << first;
  EXPECT_FALSE(Contains(first, "LINE12"));
  EXPECT_EQ(second, "LINE12\nLINE13\nLINE14\n\f");
}

// Pica 10 to the inch and condensed 120/7 (not 17 or 18): twelve characters cover 72 and 50.4
// points.
TEST(LabelDocument, EachGlyphHasTheExactPitch) {
  TempFolder folder;
  const auto pdf = folder.Path() / "pitch.pdf";
  Render(pdf,
         "PICA567890AB\r\n\x0f"
         "CONDENSED.AB\r\n" +
             E + "EEMPHASIZED12\r\n");
  const std::vector<PdfWord> words = PdfWords(pdf);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_NEAR(words[0].xMax - words[0].xMin, 86.4, 0.05);
  EXPECT_NEAR(words[1].xMax - words[1].xMin, 50.4, 0.05);
  EXPECT_NEAR(words[2].xMax - words[2].xMin, 86.4, 0.05) << "emphasized wins on a 9-pin head";
  EXPECT_NEAR(words[0].xMin, words[1].xMin, 0.01) << "every line starts at the head's home";
}

// The passes of emphasized and double-strike print are drawn, but the text is found once.
TEST(LabelDocument, BoldPrintIsTextOnce) {
  TempFolder folder;
  const auto pdf = folder.Path() / "bold.pdf";
  Render(pdf, E + "E" + E + "GHEADING\r\n");
  EXPECT_EQ(PdfText(pdf, 1).find("HEADING"), PdfText(pdf, 1).rfind("HEADING"));
}

struct Picture {
  int width = 0;
  int height = 0;
  int inked = 0;               // pixels that are not white
  std::vector<int> inkedRows;  // the rows that have any, top first
};

Picture ReadPng(const std::filesystem::path& path) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  Picture picture;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(image);
    picture.width = cairo_image_surface_get_width(image);
    picture.height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < picture.height; ++y) {
      const int before = picture.inked;
      for (int x = 0; x < picture.width; ++x) {
        const auto* pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
        if ((*pixel & 0xFFFFFF) != 0xFFFFFF) ++picture.inked;
      }
      if (picture.inked > before) picture.inkedRows.push_back(y);
    }
  }
  cairo_surface_destroy(image);
  return picture;
}

// A line 205/216 inch down runs across the label's edge: it is drawn on both labels, as the
// paper carries it, and its text, whose baseline is past the edge, is the next label's.
TEST(LabelDocument, ALineAcrossTheEdgeIsDrawnOnBothLabels) {
  TempFolder folder;
  const std::string stream = "TOP" + E + "3\xcd\r\nBOTTOM\r\n";
  Render(folder.Path() / "edge.pdf", stream);
  ASSERT_EQ(PdfPageCount(folder.Path() / "edge.pdf"), 2);
  EXPECT_EQ(PdfText(folder.Path() / "edge.pdf", 1), "TOP\n\f");
  EXPECT_EQ(PdfText(folder.Path() / "edge.pdf", 2), "BOTTOM\n\f");

  Render(folder.Path() / "edge.png", stream);
  const Picture first = ReadPng(folder.Path() / "edge.png");
  const Picture second = ReadPng(folder.Path() / "edge-2.png");
  EXPECT_GT(first.inkedRows.back(), 290) << "down to the bottom edge";
  ASSERT_FALSE(second.inkedRows.empty());
  EXPECT_EQ(second.inkedRows.front(), 0) << "from the top edge";
  EXPECT_LT(second.inkedRows.back(), 20);
}

// A PNG or SVG file is one page; the pages after the first are numbered, and each is written
// as soon as its labels are complete.
TEST(LabelDocument, PngAndSvgWriteOneFileAPage) {
  TempFolder folder;
  const auto png = folder.Path() / "labels.png";
  {
    drawing::MemoryPages pages(png);
    LabelDocument document(pages, drawing::OutputFormat::kPng, {});
    document.AddStream(BytesOf(E + "3\x12" + Lines(24, "LINE") + "LAST\r\n"), 1);
    // Drawn, on another thread, once its labels are complete: before Close.
    bool drawn = false;
    for (int attempt = 0; attempt < 1000 && !drawn; ++attempt) {
      const std::string page2 = pages.Read(2);
      drawn = page2.starts_with("\x89PNG") && page2.find("IEND") != std::string::npos;
      if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(drawn) << "before Close";
    document.Close();
  }
  {
    LabelDocument document(png, {});
    document.AddStream(BytesOf(E + "3\x12" + Lines(24, "LINE") + "LAST\r\n"), 1);
    document.Close();
    EXPECT_EQ(document.Files(),
              (std::vector<std::filesystem::path>{png, folder.Path() / "labels-2.png",
                                                  folder.Path() / "labels-3.png"}));
  }
  for (const auto& file : {"labels.png", "labels-2.png", "labels-3.png"}) {
    const Picture picture = ReadPng(folder.Path() / file);
    EXPECT_EQ(picture.width, 1050) << file;
    EXPECT_EQ(picture.height, 300) << file;
    EXPECT_GT(picture.inked, 100) << file;
  }
  // Printed at its own size, a label is as large as the printer's.
  Render(folder.Path() / "dots.png", "DOTS\r\n", {.look = drawing::Look::kDots});
  for (const auto& file : {"labels.png", "labels-3.png", "dots.png"}) {
    const CommandResult resolution = RunShellCommand(
        "identify -units PixelsPerInch -format '%x %y' '" + (folder.Path() / file).string() + "'");
    EXPECT_EQ(resolution.output, "300 300") << file;
  }

  const auto svg = folder.Path() / "sheet.SVG";
  Render(svg, "ONE LABEL\r\n", {.sheet = *drawing::FindSheetLayout("a4-2x8"), .outline = true});
  std::ifstream in(svg);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(Contains(text, "<svg") && Contains(text, "width=\"595.275591pt\""));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "sheet-2.SVG"));
}

// The dot look draws the head's dots in a picture and in a PDF, which keeps its characters as
// text as well.
TEST(LabelDocument, DotsInPicturesAndPdfs) {
  TempFolder folder;
  const std::string stream = "DOTS AND TEXT\r\nTHE NEXT LINE\r\n";
  Render(folder.Path() / "font.png", stream);
  Render(folder.Path() / "dots.png", stream, {.look = drawing::Look::kDots});
  Render(folder.Path() / "dots.pdf", stream, {.look = drawing::Look::kDots});
  Render(folder.Path() / "font.pdf", stream);
  const Picture font = ReadPng(folder.Path() / "font.png");
  const Picture dots = ReadPng(folder.Path() / "dots.png");
  EXPECT_GT(dots.inked, 500);
  EXPECT_NE(dots.inked, font.inked);
  // The dots carry no text of their own to stand in the characters' way.
  EXPECT_TRUE(Contains(PdfText(folder.Path() / "dots.pdf", 1), "DOTS AND TEXT\nTHE NEXT LINE"))
      << PdfText(folder.Path() / "dots.pdf", 1);
  // poppler's picture of each PDF at the pictures' resolution.
  for (const char* name : {"dots", "font"}) {
    RunShellCommand("pdftoppm -r 300 -singlefile -png '" +
                    (folder.Path() / (std::string(name) + ".pdf")).string() + "' '" +
                    (folder.Path() / (std::string(name) + "-pdf")).string() + "'");
  }
  const Picture dotsPdf = ReadPng(folder.Path() / "dots-pdf.png");
  const Picture fontPdf = ReadPng(folder.Path() / "font-pdf.png");
  EXPECT_NEAR(dotsPdf.inked, dots.inked, dots.inked / 10.0);
  EXPECT_NEAR(fontPdf.inked, font.inked, font.inked / 10.0);
  EXPECT_GT(std::abs(dotsPdf.inked - fontPdf.inked), font.inked / 10);
}

TEST(LabelDocument, OutlineDrawsTheEdgeOfEveryPlace) {
  TempFolder folder;
  Render(folder.Path() / "plain.png", "", {.sheet = *drawing::FindSheetLayout("letter-2x10")});
  Render(folder.Path() / "outline.png", "",
         {.sheet = *drawing::FindSheetLayout("letter-2x10"), .outline = true});
  EXPECT_EQ(ReadPng(folder.Path() / "plain.png").inked, 0) << "an empty sheet";
  // 20 labels of 4 x 1 inch at 300 pixels an inch, each edge about 3 pixels wide.
  EXPECT_GT(ReadPng(folder.Path() / "outline.png").inked, 20 * 2 * (1200 + 300) * 2);
}

TEST(LabelDocument, AnEmptyStreamIsOneEmptyLabel) {
  TempFolder folder;
  Render(folder.Path() / "empty.pdf", "");
  EXPECT_EQ(PdfPageCount(folder.Path() / "empty.pdf"), 1);
}

TEST(LabelDocument, FilesItCannotWriteAreErrors) {
  TempFolder folder;
  const auto thrown = [](const std::function<void()>& make) -> std::string {
    try {
      make();
    } catch (const drawing::DrawingError& error) {
      return error.what();
    }
    return "";
  };
  EXPECT_TRUE(Contains(thrown([&] { Render(folder.Path() / "labels.prn", "A"); }), ".pdf"));
  for (const char* name : {"missing/labels.pdf", "missing/labels.png", "missing/labels.svg"}) {
    EXPECT_TRUE(Contains(thrown([&] { Render(folder.Path() / name, "A\r\n"); }), "missing"))
        << name;
  }
  // A small stream that feeds ten thousand inches of paper is no label job.
  const std::string feed = E + "3\xff" + std::string(9000, '\n') + "A";
  EXPECT_TRUE(Contains(thrown([&] { Render(folder.Path() / "long.pdf", feed); }), "10000"));
}

// A page is written as soon as it is complete, so the refusal must come before the first.
TEST(LabelDocument, AStreamPastTheMostLabelsIsRefusedBeforeAnyPageIsDrawn) {
  TempFolder folder;
  std::string lines = E + "3\xff";
  for (int line = 0; line < 9000; ++line) lines += "A\r\n";
  LabelDocument document(folder.Path() / "long.svg", {});
  EXPECT_THROW(document.AddStream(BytesOf(lines), 1), drawing::DrawingError);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "long.svg"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "long-2.svg"));
}

// A letter sheet of dots is one use of a character's dots at each place: a file that the
// strict readers open.
TEST(LabelDocument, ASheetOfDotsIsASvgThatReadersOpen) {
  TempFolder folder;
  const auto svg = folder.Path() / "dots.svg";
  std::string names;
  for (int name = 1; name <= 9; ++name) names += "NAME" + std::to_string(name) + ".TXT\r\n";
  LabelDocument document(
      svg, {.sheet = *drawing::FindSheetLayout("letter-2x10"), .look = drawing::Look::kDots});
  for (int label = 0; label < 20; ++label) {
    document.AddStream(
        BytesOf(E + "3\x12" + E + "E" + E + "GDISKETTE DIRECTORY" + E + "F" + E + "H\r\n" + names),
        1);
  }
  document.Close();
  ASSERT_EQ(document.Files().size(), 1u);
  EXPECT_LT(std::filesystem::file_size(svg), 2000000u);
  for (const std::string& reader :
       {std::string("xmllint --noout"),
        "rsvg-convert -o '" + (folder.Path() / "dots.png").string() + "'"}) {
    const CommandResult read = RunShellCommand(reader + " '" + svg.string() + "' 2>&1");
    EXPECT_EQ(read.status, 0) << reader << ": " << read.output;
  }
  EXPECT_GT(ReadPng(folder.Path() / "dots.png").inked, 20000) << "rsvg-convert drew the dots";
}

}  // namespace
}  // namespace kestovar::testing
