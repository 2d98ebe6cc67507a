#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// What poppler-utils read from a PDF: an independent judge of the files the program writes.
namespace kestovar::testing {

int PdfPageCount(const std::filesystem::path& pdf);
std::string PdfPageSize(const std::filesystem::path& pdf);  // "612 x 792 pts (letter)"

// In points from the page's top-left corner.
struct PdfArea {
  double x, y, width, height;
};

// The text of a page in its layout, or of the part of it in `area`.
std::string PdfText(const std::filesystem::path& pdf, int page);
std::string PdfText(const std::filesystem::path& pdf, int page, const PdfArea& area);

struct PdfWord {
  int page;
  std::string text;
  double xMin, yMin, xMax, yMax;  // points

  bool operator==(const PdfWord&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PdfWord& word);
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf);

// Each page as pdftoppm draws it in grey at `dpi`: the bytes of its PGM file.
std::vector<std::string> PdfPagePictures(const std::filesystem::path& pdf, int dpi);

// What `qpdf --check` finds wrong with the PDF, warnings too; empty when it finds it clean.
std::string PdfCheckProblems(const std::filesystem::path& pdf);

}  // namespace kestovar::testing
