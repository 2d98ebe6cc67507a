#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "drawing/output_format.h"

namespace kestovar::drawing {

// Where the pages go, one at a time: each page is written out when it ends, so that a long
// document never sits in memory. Drawing is in inches from the page's top-left corner.
class PageSurface {
 public:
  virtual ~PageSurface() = default;
  virtual cairo_t* BeginPage() = 0;
  virtual void EndPage() = 0;
  // Completes the file or files; throws DrawingError when one could not be written.
  virtual void Finish() = 0;
  virtual bool DrawsText() const = 0;  // PDF: glyphs stay selectable text
  // The files written so far, page 1 first.
  const std::vector<std::filesystem::path>& Files() const { return files_; }

 protected:
  std::vector<std::filesystem::path> files_;
};

// Pages of width x height inches. Throws DrawingError.
std::unique_ptr<PageSurface> MakePageSurface(const std::filesystem::path& path, OutputFormat format,
                                             double width, double height);

// The resolution of PNG pages.
inline constexpr double kPngPixelsPerInch = 300;

}  // namespace kestovar::drawing
