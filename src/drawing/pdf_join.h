#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kestovar::drawing {

// A PDF that grows at its end, as the pages of a run of jobs are complete: the pages that no
// later job changes are copied in once, and each version is written with the pages after
// them. Each piece added keeps its own fonts.
class GrowingPdf {
 public:
  // One version of the file: the final pages' bytes as the PDF keeps them, then the rest.
  // Valid until the PDF changes.
  struct Version {
    std::string_view kept;
    std::string rest;
    std::string Whole() const { return std::string(kept) + rest; }
  };

  GrowingPdf();
  ~GrowingPdf();
  GrowingPdf(const GrowingPdf&) = delete;
  GrowingPdf& operator=(const GrowingPdf&) = delete;

  // The whole PDF: the final pages so far and then every page of `pages`, whose first
  // `becomeFinal` pages are final from now on. Throws DrawingError.
  Version Extend(const std::string& pages, int becomeFinal);
  // Adds every page of `pages` as final, without writing. Throws DrawingError.
  void Append(const std::string& pages);
  // The whole PDF, less the bytes TakeFinalBytes handed on before.
  Version Write() const;
  // The final pages' bytes not handed on before, which the PDF then forgets: a file written
  // as it grows holds in memory only what is not written yet.
  std::string TakeFinalBytes();

 private:
  struct Final;
  std::unique_ptr<Final> final_;
};

}  // namespace kestovar::drawing
