#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kestovar::drawing {

// A PDF in memory and how many of its pages to take, from its first.
struct PdfPart {
  const std::string* bytes = nullptr;
  int pages = -1;  // -1: all of them
};

// The parts' pages in order, as one PDF. Each part keeps its own fonts. Throws DrawingError.
std::string JoinPdfParts(const std::vector<PdfPart>& parts);

// A PDF that grows at its end, as the pages of a run of jobs are complete: the pages that no
// later job changes are copied in once, and each version is written with the pages after
// them. Each piece added keeps its own fonts.
class GrowingPdf {
 public:
  GrowingPdf();
  ~GrowingPdf();
  GrowingPdf(const GrowingPdf&) = delete;
  GrowingPdf& operator=(const GrowingPdf&) = delete;

  // The whole PDF: the final pages so far and then every page of `pages`, whose first
  // `becomeFinal` pages are final from now on. Throws DrawingError.
  std::string Extend(std::string pages, int becomeFinal);
  // Adds every page of `pages` as final, without writing. Throws DrawingError.
  void Append(std::string pages);
  // The whole PDF. Throws DrawingError.
  std::string Write();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace kestovar::drawing
