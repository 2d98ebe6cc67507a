/*
 * Draws pages on cairo surfaces and brings the result into an open descriptor or a string.
 * PdfPages keeps one surface for many pages and has to be finished after the last; DrawPictureFile
 * makes a PNG or SVG of a single page. What goes to a descriptor passes through CairoFile, which
 * gathers small pieces into larger writes and remembers the first failure, so that Check can give
 * the system's reason. For PDF files and SVGs the surface is finished and checked first, and then
 * Close writes out the buffered tail.
 */
#include "drawing/page_surface.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "drawing/drawing_error.h"
#include "drawing/drawn_picture.h"
#include "drawing/png_file.h"
#include "files/retrying_calls.h"

namespace kestovar::drawing {
namespace {

constexpr double kPointsPerInch = 72;
// Cairo writes in small pieces; a page's file takes them a few writes at a time.
constexpr std::size_t kBufferBytes = 1 << 16;

// writeError: the errno of a failed write into the file, which says more than cairo's status.
void Check(cairo_status_t status, const std::filesystem::path& path, int writeError = 0) {
  if (status == CAIRO_STATUS_SUCCESS) return;
  const bool written = status == CAIRO_STATUS_WRITE_ERROR && writeError != 0;
  throw DrawingError("cannot write " + path.string() + ": " +
                     (written ? std::strerror(writeError) : cairo_status_to_string(status)));
}

struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A context in inches on a white page.
Context InchContext(cairo_surface_t* surface, double unitsPerInch, double width, double height) {
  Context context(cairo_create(surface));
  cairo_scale(context.get(), unitsPerInch, unitsPerInch);
  // The fill also wipes the page before off a PNG canvas that is used again. White stays the
  // context's source afterwards.
  cairo_set_source_rgb(context.get(), 1, 1, 1);
  cairo_rectangle(context.get(), 0, 0, width, height);
  cairo_fill(context.get());
  return context;
}

}  // namespace

CairoFile::CairoFile(int descriptor, std::filesystem::path name, bool markSvg)
    : descriptor_(descriptor), name_(std::move(name)), markSvg_(markSvg) {}

// A failure goes back as a status, since an exception must not pass through cairo's C code. As the
// bytes are buffered, the error may show on a later call than the one that brought them.
cairo_status_t CairoFile::Write(void* closure, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<CairoFile*>(closure);
  self->Take({reinterpret_cast<const char*>(data), length});
  return self->writeError_ == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void CairoFile::Write(std::string_view bytes) {
  Take(bytes);
  if (writeError_ != 0) Fail(writeError_);
}

// After a failure the rest is dropped, so nothing is written behind a gap. The buffer goes out
// whole once it holds 65,536 bytes or more: with 65,000 held and 1,000 added, all 66,000 leave
// together.
void CairoFile::Take(std::string_view bytes) {
  if (writeError_ != 0) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferBytes) Flush();
}

void CairoFile::Flush() {
  // Only the first flush looks for the declaration. Its end is three bytes long, so the mark lands
  // at the start of the next line; if none is found, the file is written without the mark.
  if (markSvg_) {
    // The declaration is cairo's first line, long before the buffer is full.
    if (const std::size_t end = buffer_.find("?>\n"); end != std::string::npos) {
      buffer_.insert(end + 3, kSvgMark);
    }
    markSvg_ = false;
  }
  const int error = WriteAll(
      descriptor_, {reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size()});
  // Cleared after a failed write as well: those bytes are not tried again.
  buffer_.clear();
  if (error != 0 && writeError_ == 0) writeError_ = error;
}

// Nothing else writes out a tail shorter than the buffer's limit: without this call, up to 65,535
// bytes would never reach the descriptor.
void CairoFile::Close() {
  if (writeError_ == 0) Flush();
  if (writeError_ != 0) Fail(writeError_);
}

// errno tells the error as well, for those who report it in their own words.
void CairoFile::Fail(int error) const {
  // The message is built before errno is set, since building it may change errno.
  DrawingError failure("cannot write " + name_.string() + ": " + std::strerror(error));
  errno = error;
  throw failure;
}

PdfPages::PdfPages(int descriptor, const std::filesystem::path& name, double width, double height)
    : PdfPages(name, std::make_unique<CairoFile>(descriptor, name), nullptr, width, height) {}

PdfPages::PdfPages(std::string& memory, const std::filesystem::path& name, double width,
                   double height)
    : PdfPages(name, nullptr, &memory, width, height) {}

PdfPages::PdfPages(const std::filesystem::path& name, std::unique_ptr<CairoFile> file,
                   std::string* memory, double width, double height)
    : name_(name), file_(std::move(file)), memory_(memory), width_(width), height_(height) {
  // The public constructors pass either a file or a string, never both. Cairo takes the size in
  // points: 8.5 inches are 612. The string is the caller's and has to outlive this object, as the
  // surface may write into it until it is destroyed.
  surface_.reset(
      file_ ? cairo_pdf_surface_create_for_stream(&CairoFile::Write, file_.get(),
                                                  width * kPointsPerInch, height * kPointsPerInch)
            : cairo_pdf_surface_create_for_stream(&PdfPages::Append, memory_,
                                                  width * kPointsPerInch, height * kPointsPerInch));
  // Cairo reports a failed creation by the surface's status, not by a null pointer.
  Check(cairo_surface_status(surface_.get()), name_);
  cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "KESTOVAR");
}

// Members are destroyed in reverse order, surface_ before file_: a surface not yet finished still
// writes to its stream as it is destroyed.
PdfPages::~PdfPages() = default;

cairo_status_t PdfPages::Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The new context starts without the shift that Paint left on the last one. Errors stick to a
// context, so one check at the end covers the calls before it.
void PdfPages::Draw(const PageInk& page, PagePainter& painter) {
  const Context context = InchContext(surface_.get(), kPointsPerInch, width_, height_);
  painter.Paint(context.get(), page, true);
  cairo_show_page(context.get());
  Check(cairo_status(context.get()), name_, file_ ? file_->WriteError() : 0);
}

// Finishing writes the end of the PDF, so the file can be closed only after it; a PDF in memory is
// complete only then, too.
void PdfPages::Finish() {
  cairo_surface_finish(surface_.get());
  Check(cairo_surface_status(surface_.get()), name_, file_ ? file_->WriteError() : 0);
  if (file_) file_->Close();
}

void DrawPictureFile(int descriptor, const std::filesystem::path& path, bool png, double width,
                     double height, const PageInk& page, PagePainter& painter, Surface& canvas) {
  if (png) {
    // Rounded to whole pixels: 8.5 by 11 inches become 2550 by 3300. The canvas is replaced only
    // when this size changes.
    const int pixelsAcross = static_cast<int>(std::lround(width * kPngPixelsPerInch));
    const int pixelsDown = static_cast<int>(std::lround(height * kPngPixelsPerInch));
    if (!canvas || cairo_image_surface_get_width(canvas.get()) != pixelsAcross ||
        cairo_image_surface_get_height(canvas.get()) != pixelsDown) {
      canvas.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelsAcross, pixelsDown));
    }
    Check(cairo_surface_status(canvas.get()), path);
    {
      const Context context = InchContext(canvas.get(), kPngPixelsPerInch, width, height);
      painter.Paint(context.get(), page, false);
      Check(cairo_status(context.get()), path);
    }
    // The page is drawn and checked before the first byte goes to the file.
    CairoFile file(descriptor, path);
    WriteGreyPng(canvas.get(), file, kPngPixelsPerInch);
    return;
  }
  // Declared before the surface, so that it still exists when an exception destroys the surface,
  // which may then write to it.
  CairoFile file(descriptor, path, true);
  const Surface surface(cairo_svg_surface_create_for_stream(
      &CairoFile::Write, &file, width * kPointsPerInch, height * kPointsPerInch));
  Check(cairo_surface_status(surface.get()), path);
  {
    const Context context = InchContext(surface.get(), kPointsPerInch, width, height);
    painter.Paint(context.get(), page, false);
    Check(cairo_status(context.get()), path);
  }
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()), path, file.WriteError());
  file.Close();
}

}  // namespace kestovar::drawing
