#pragma once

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

}  // namespace kestovar::drawing
