#pragma once

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "drawing/page_ink.h"
#include "drawing/page_painter.h"

namespace kestovar::drawing {

// A page's file that cairo writes through, buffered, every write repeated when a signal
// interrupts it. Cairo's own files lose a failure of the last bytes, at their close: the
// picture would be reported complete and cut short. The descriptor is the page's own, left
// open.
class CairoFile {
 public:
  // name: the file the messages name. markSvg: the program's mark goes after the SVG's
  // declaration (see DrawnHere).
  CairoFile(int descriptor, std::filesystem::path name, bool markSvg = false);
  CairoFile(const CairoFile&) = delete;
  CairoFile& operator=(const CairoFile&) = delete;

  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
  // The errno of the first write that failed; 0 while none has.
  int WriteError() const { return writeError_; }
  void Write(std::string_view bytes);  // throws DrawingError
  // Once everything is written. Throws DrawingError.
  void Close();
  const std::filesystem::path& Name() const { return name_; }

 private:
  void Take(std::string_view bytes);
  void Flush();
  [[noreturn]] void Fail(int error) const;

  int descriptor_;
  std::filesystem::path name_;
  bool markSvg_;
  std::string buffer_;
  int writeError_ = 0;
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Pages of one PDF, one after another, written out at each page's end: into a file, or into
// memory as a part of a PDF drawn on several threads. `name` is the file that the messages
// name.
class PdfPages {
 public:
  PdfPages(int descriptor, const std::filesystem::path& name, double width, double height);
  PdfPages(std::string& memory, const std::filesystem::path& name, double width, double height);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  void Draw(const PageInk& page, PagePainter& painter);  // throws DrawingError
  void Finish();                                         // throws DrawingError

 private:
  PdfPages(const std::filesystem::path& name, std::unique_ptr<CairoFile> file, std::string* memory,
           double width, double height);
  static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length);

  std::filesystem::path name_;
  std::unique_ptr<CairoFile> file_;  // outlives the surface that writes into it
  std::string* memory_;
  Surface surface_;
  double width_;
  double height_;
};

// One page in a file of its own, PNG or SVG. A PNG is drawn on `canvas`, which a thread keeps
// from one page to the next: a sheet of 300 pixels an inch is 33 MB to allocate and map.
void DrawPictureFile(int descriptor, const std::filesystem::path& name, bool png, double width,
                     double height, const PageInk& page, PagePainter& painter, Surface& canvas);

// The resolution of PNG pages.
inline constexpr double kPngPixelsPerInch = 300;

}  // namespace kestovar::drawing
