// A PDF that grows by pieces: every version a strict reader checks clean, holding the final
// pages so far and then the last piece's other pages, each object as the piece had it.
#include "drawing/pdf_join.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <qpdf/qpdf-c.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_error.h"
#include "support/pdf_text.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::GrowingPdf;

// A PDF from cairo, a page for each text, as the drawing makes its pieces: its own fonts.
std::string Piece(const std::vector<std::string>& pageTexts) {
  std::string bytes;
  const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &bytes, 252, 72);
  cairo_t* context = cairo_create(surface);
  cairo_select_font_face(context, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(context, 12);
  for (const std::string& text : pageTexts) {
    cairo_move_to(context, 10, 40);
    cairo_show_text(context, text.c_str());
    cairo_show_page(context);
  }
  cairo_destroy(context);
  cairo_surface_finish(surface);
  EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  return bytes;
}

// The words of each page, one string a page.
std::vector<std::string> PageTexts(const TempFolder& folder, const std::string& pdf) {
  folder.Write("version.pdf", pdf);
  std::vector<std::string> pages(static_cast<std::size_t>(PdfPageCount(folder / "version.pdf")));
  for (const PdfWord& word : PdfWords(folder / "version.pdf")) {
    std::string& page = pages.at(static_cast<std::size_t>(word.page - 1));
    page += (page.empty() ? "" : " ") + word.text;
  }
  return pages;
}

std::string CheckProblems(const TempFolder& folder, const std::string& pdf) {
  folder.Write("checked.pdf", pdf);
  return PdfCheckProblems(folder / "checked.pdf");
}

using Pages = std::vector<std::string>;

// Pieces whose pages become final in every way a run of jobs makes them: none of them, some,
// all, more than the piece has; and pieces added whole, as parts drawn on other threads are.
TEST(GrowingPdf, EachVersionIsTheFinalPagesAndThenTheLastPiecesOthers) {
  const TempFolder folder;
  GrowingPdf pdf;
  const struct {
    Pages piece;
    int becomeFinal;
    Pages expected;
  } steps[] = {
      {{"a", "b1"}, 1, {"a", "b1"}},
      {{"b2", "c1"}, 0, {"a", "b2", "c1"}},
      {{"b3", "c2", "d1"}, 2, {"a", "b3", "c2", "d1"}},
      {{"d2"}, 5, {"a", "b3", "c2", "d2"}},
      {{"e1", "f1"}, 0, {"a", "b3", "c2", "d2", "e1", "f1"}},
      {{"e2"}, 1, {"a", "b3", "c2", "d2", "e2"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.piece.front() + " final " + std::to_string(step.becomeFinal));
    const std::string version = pdf.Extend(Piece(step.piece), step.becomeFinal).Whole();
    EXPECT_EQ(CheckProblems(folder, version), "");
    EXPECT_EQ(PageTexts(folder, version), step.expected);
  }
  pdf.Append(Piece({"g", "h"}));
  pdf.Append(Piece({"i"}));
  const std::string whole = pdf.Write().Whole();
  EXPECT_EQ(CheckProblems(folder, whole), "");
  EXPECT_EQ(PageTexts(folder, whole), (Pages{"a", "b3", "c2", "d2", "e2", "g", "h", "i"}));
  folder.Write("whole.pdf", whole);
  EXPECT_EQ(PdfPageSize(folder / "whole.pdf"), "252 x 72 pts");
}

// A piece that cannot be read fails, and the PDF stays as it was.
TEST(GrowingPdf, APieceThatCannotBeReadLeavesThePdfAsItWas) {
  const TempFolder folder;
  GrowingPdf pdf;
  pdf.Extend(Piece({"a", "b"}), 1);
  for (const std::string& damaged : {std::string("not a PDF"), Piece({"c"}).substr(0, 40)}) {
    try {
      pdf.Extend(damaged, 1);
      ADD_FAILURE() << "a damaged piece was taken";
    } catch (const drawing::DrawingError& error) {
      EXPECT_NE(std::string(error.what()).find("cannot join the pages"), std::string::npos);
    }
  }
  EXPECT_EQ(PageTexts(folder, pdf.Write().Whole()), (Pages{"a"}));
}

// A PDF of the objects given, numbered from 1 (the catalog), with the header given.
std::string PdfOfObjects(const std::string& header, const std::vector<std::string>& objects) {
  std::string pdf = header + "\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t table = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  return pdf;
}

struct QpdfCleanup {
  void operator()(_qpdf_data* pdf) const { qpdf_cleanup(&pdf); }
};

// What a PDF's objects must keep when copied, but cairo's pieces do not show: what a page
// inherits from the nodes of its page tree, names and strings of any bytes, an object that refers
// back to its page, a stream whose length is an object of its own, and a later PDF version.
TEST(GrowingPdf, ThePiecesObjectsAreCopiedAsTheyStand) {
  const std::string content1 = "BT /F1 12 Tf 10 50 Td (first) Tj ET";
  const std::string content2 = "BT /F1 12 Tf 10 50 Td (second) Tj ET";
  const std::string piece = PdfOfObjects(
      "%PDF-1.7",
      {"<< /Type /Catalog /Pages 2 0 R >>",
       "<< /Type /Pages /Kids [10 0 R] /Count 2 /MediaBox [0 0 200 100] >>",
       "<< /Type /Page /Parent 10 0 R /Contents 6 0 R /Annots [8 0 R] >>",
       "<< /Type /Page /Parent 10 0 R /Contents 7 0 R /MediaBox [0 0 300.5 100] >>",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
       "<< /Length 9 0 R >>\nstream\n" + content1 + "\nendstream",
       "<< /Length " + std::to_string(content2.size()) + " >>\nstream\n" + content2 + "\nendstream",
       std::string("<< /Type /Annot /Subtype /Text /Rect [10 10 20 20] /P 3 0 R") +
           " /Contents (a\\)b\\\\c\\000d) /Odd#20Name <00ff29>" +
           " /Nested [[1 -2.5] << /Deep /N#23 >> true] >>",
       std::to_string(content1.size()),
       std::string("<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 2") +
           " /Resources << /Font << /F1 5 0 R >> >> >>"});
  GrowingPdf growing;
  const std::string joined = growing.Extend(piece, 1).Whole();
  const TempFolder folder;
  EXPECT_EQ(CheckProblems(folder, joined), "");
  EXPECT_EQ(PageTexts(folder, joined), (Pages{"first", "second"}));

  const std::unique_ptr<_qpdf_data, QpdfCleanup> read(qpdf_init());
  qpdf_data pdf = read.get();
  ASSERT_EQ(qpdf_read_memory(pdf, "joined", joined.data(), joined.size(), nullptr) & QPDF_ERRORS,
            0);
  ASSERT_EQ(qpdf_get_num_pages(pdf), 2);
  const auto text = [pdf](const char* got) {
    return std::string(got, qpdf_get_last_string_length(pdf));
  };
  const qpdf_oh root = qpdf_get_root(pdf);
  EXPECT_EQ(text(qpdf_oh_unparse(pdf, qpdf_oh_get_key(pdf, root, "/Version"))), "/1.7");
  const qpdf_oh first = qpdf_get_page_n(pdf, 0);
  const qpdf_oh second = qpdf_get_page_n(pdf, 1);
  // The page tree is the file's own: what a page inherited stands on the page.
  const int tree = qpdf_oh_get_object_id(pdf, qpdf_oh_get_key(pdf, root, "/Pages"));
  EXPECT_EQ(text(qpdf_oh_unparse_resolved(pdf, qpdf_oh_get_key(pdf, first, "/MediaBox"))),
            "[ 0 0 200 100 ]");
  EXPECT_EQ(text(qpdf_oh_unparse_resolved(pdf, qpdf_oh_get_key(pdf, second, "/MediaBox"))),
            "[ 0 0 300.5 100 ]");
  for (const qpdf_oh page : {first, second}) {
    EXPECT_EQ(qpdf_oh_get_object_id(pdf, qpdf_oh_get_key(pdf, page, "/Parent")), tree);
    const qpdf_oh font = qpdf_oh_get_key(
        pdf, qpdf_oh_get_key(pdf, qpdf_oh_get_key(pdf, page, "/Resources"), "/Font"), "/F1");
    EXPECT_EQ(text(qpdf_oh_unparse(pdf, qpdf_oh_get_key(pdf, font, "/BaseFont"))), "/Helvetica");
  }
  const qpdf_oh note = qpdf_oh_get_array_item(pdf, qpdf_oh_get_key(pdf, first, "/Annots"), 0);
  EXPECT_EQ(qpdf_oh_get_object_id(pdf, qpdf_oh_get_key(pdf, note, "/P")),
            qpdf_oh_get_object_id(pdf, first));
  const auto bytes = [pdf](qpdf_oh string) {
    std::size_t length = 0;
    const char* got = qpdf_oh_get_binary_string_value(pdf, string, &length);
    return std::string(got, length);
  };
  EXPECT_EQ(bytes(qpdf_oh_get_key(pdf, note, "/Contents")), std::string("a)b\\c\0d", 7));
  EXPECT_EQ(bytes(qpdf_oh_get_key(pdf, note, "/Odd Name")), std::string("\x00\xff\x29", 3));
  const qpdf_oh nested = qpdf_oh_get_key(pdf, note, "/Nested");
  EXPECT_EQ(text(qpdf_oh_unparse(pdf, qpdf_oh_get_array_item(pdf, nested, 0))), "[ 1 -2.5 ]");
  EXPECT_TRUE(qpdf_oh_get_bool_value(pdf, qpdf_oh_get_array_item(pdf, nested, 2)));
  // qpdf reads the name whole, but would spell it without the code of its '#'.
  const qpdf_oh deep = qpdf_oh_get_key(pdf, qpdf_oh_get_array_item(pdf, nested, 1), "/Deep");
  EXPECT_EQ(std::string(qpdf_oh_get_name(pdf, deep)), "/N#");
  EXPECT_NE(joined.find("/Deep /N#23 "), std::string::npos);
  EXPECT_FALSE(qpdf_has_error(pdf));
}

}  // namespace
}  // namespace kestovar::testing
