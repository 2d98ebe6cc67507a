// Pages drawn on several threads are the pages one thread draws: the same words at the same
// places in a PDF, whose parts are joined into one file, and the same pixels and files in PNG
// and SVG.
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "drawing/label_document.h"
#include "support/pdf_text.h"
#include "support/program_labels.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::DrawingOptions;
using drawing::LabelDocument;

// Diskettes of 1 to 113 names as a batch sends them: one to three labels each, headings in
// bold, for well more pages than a part of a PDF holds.
const std::vector<std::string>& Jobs() {
  static const std::vector<std::string> jobs = [] {
    std::vector<std::string> made;
    for (int job = 0; job < 30; ++job) made.push_back(PrintedStream({.names = 1 + job * 37 % 113}));
    return made;
  }();
  return jobs;
}

std::vector<std::filesystem::path> Draw(const std::filesystem::path& path, DrawingOptions options,
                                        int threads, std::size_t jobs = 30) {
  options.threads = threads;
  LabelDocument document(path, options);
  for (std::size_t job = 0; job < jobs; ++job) {
    const std::string& stream = Jobs()[job];
    document.AddStream({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()}, 1);
  }
  document.Close();
  return document.Files();
}

// The pixels, row by row, without the padding at each row's end.
std::string Pixels(const std::filesystem::path& png) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  std::string pixels;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(image);
    const int stride = cairo_image_surface_get_stride(image);
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(image));
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
      pixels.append(data + y * stride, static_cast<std::size_t>(width) * 4);
    }
  }
  cairo_surface_destroy(image);
  return pixels;
}

// The SVG drawn by librsvg at 300 pixels an inch.
std::string SvgPixels(const std::filesystem::path& svg) {
  const std::filesystem::path png = svg.string() + ".png";
  const CommandResult drawn = RunShellCommand("rsvg-convert -d 300 -p 300 -o '" + png.string() +
                                              "' '" + svg.string() + "' 2>&1");
  return drawn.status == 0 ? Pixels(png) : "";
}

TEST(ParallelDrawing, APdfHasEveryWordWhereOneThreadPutsIt) {
  for (const char* sheet : {"strip", "letter-2x10"}) {
    SCOPED_TRACE(sheet);
    TempFolder folder;
    const DrawingOptions options{.sheet = *drawing::FindSheetLayout(sheet)};
    const auto one = folder.Path() / "one.pdf";
    const auto many = folder.Path() / "many.pdf";
    Draw(one, options, 1);
    EXPECT_EQ(Draw(many, options, 4), std::vector<std::filesystem::path>{many});

    ASSERT_EQ(PdfPageCount(many), PdfPageCount(one));
    const auto words = [](const std::filesystem::path& pdf) {
      std::vector<std::tuple<int, std::string, double, double, double, double>> all;
      for (const PdfWord& w : PdfWords(pdf)) {
        all.emplace_back(w.page, w.text, w.xMin, w.yMin, w.xMax, w.yMax);
      }
      return all;
    };
    const auto expected = words(one);
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_EQ(words(many), expected);
    const CommandResult check = RunShellCommand("qpdf --check '" + many.string() + "' 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
  }
}

TEST(ParallelDrawing, PngAndSvgPagesAreThoseOfOneThread) {
  TempFolder folder;
  for (const drawing::Look look : {drawing::Look::kFont, drawing::Look::kDots}) {
    const DrawingOptions options{.look = look};
    for (const char* format : {"png", "svg"}) {
      SCOPED_TRACE(std::string(format) + (look == drawing::Look::kDots ? ", dots" : ", font"));
      const auto one = Draw(folder.Path() / (std::string("one.") + format), options, 1, 12);
      const auto many = Draw(folder.Path() / (std::string("many.") + format), options, 4, 12);
      ASSERT_EQ(many.size(), one.size());
      ASSERT_GT(one.size(), 20u);
      for (std::size_t page = 0; page < one.size(); ++page) {
        if (std::string(format) == "png") {
          const std::string pixels = Pixels(one[page]);
          ASSERT_FALSE(pixels.empty());
          EXPECT_TRUE(Pixels(many[page]) == pixels) << "page " << page + 1;
        } else {
          // As a reader draws them: cairo may define a page's shapes differently when the
          // same thread drew other pages before it.
          const std::string pixels = SvgPixels(one[page]);
          ASSERT_FALSE(pixels.empty());
          EXPECT_TRUE(SvgPixels(many[page]) == pixels) << "page " << page + 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
