/*
 * Puts painted pages into PDF, PNG and SVG files, and turns cairo's statuses and failed writes
 * into DrawingError. PDF and SVG bytes go from a cairo stream surface through a callback into a
 * CairoFile, or for a PDF in memory into a string; a PNG is drawn on an image surface and handed
 * to WriteGreyPng. Cairo keeps an error in its objects until asked, so the status is checked after
 * creating, drawing and finishing. A stream surface must be finished before its file is closed,
 * because finishing can still write.
 */
#include "drawing/page_surface.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "drawing/drawing_error.h"
#include "drawing/png_file.h"

namespace kestovar::drawing {
namespace {

constexpr double kPointsPerInch = 72;

// writeError: the errno of a failed write into the file, which says more than cairo's status.
void Check(cairo_status_t status, const std::filesystem::path& path, int writeError = 0) {
  if (status == CAIRO_STATUS_SUCCESS) return;
  // Only a write error takes the errno's words; another status keeps cairo's text even when a
  // write has failed too.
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
  cairo_set_source_rgb(context.get(), 1, 1, 1);
  // The white fill also covers what the last page left on a canvas that is used again.
  cairo_rectangle(context.get(), 0, 0, width, height);
  cairo_fill(context.get());
  return context;
}

}  // namespace

CairoFile::CairoFile(const std::filesystem::path& path, FileOpening opening)
    : path_(path), file_(OpenForWriting(path, opening)) {
  if (file_ == nullptr) Fail(errno);
}

CairoFile::~CairoFile() {
  // The file is still open here only if Close did not run, as after an exception; a failure of
  // this close is not reported.
  if (file_ != nullptr) std::fclose(file_);
}

cairo_status_t CairoFile::Write(void* closure, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<CairoFile*>(closure);
  if (std::fwrite(data, 1, length, self->file_) == length) return CAIRO_STATUS_SUCCESS;
  // The first error is kept, as later ones may only follow from it. EIO stands in for an errno of
  // 0, which would read as no failure.
  if (self->writeError_ == 0) self->writeError_ = errno != 0 ? errno : EIO;
  return CAIRO_STATUS_WRITE_ERROR;
}

void CairoFile::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
}

void CairoFile::Close() {
  // The flush comes before the close so that its errno is taken before fclose can change it.
  bool failed = std::fflush(file_) != 0 || std::ferror(file_) != 0;
  int error = errno;
  if (std::fclose(file_) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  // fclose gives up the stream even when it fails, so the pointer is cleared before Fail throws
  // and the destructor does not close it again.
  file_ = nullptr;
  if (failed) Fail(error);
}

// errno tells the error as well, for those who report it in their own words.
void CairoFile::Fail(int error) const {
  // The message is built before errno is set, because building it can change errno.
  DrawingError failure("cannot write " + path_.string() + ": " + std::strerror(error));
  errno = error;
  throw failure;
}

PdfPages::PdfPages(const std::filesystem::path& path, double width, double height)
    : PdfPages(path, std::make_unique<CairoFile>(path), nullptr, width, height) {}

PdfPages::PdfPages(std::string& memory, const std::filesystem::path& name, double width,
                   double height)
    : PdfPages(name, nullptr, &memory, width, height) {}

PdfPages::PdfPages(const std::filesystem::path& name, std::unique_ptr<CairoFile> file,
                   std::string* memory, double width, double height)
    : name_(name), file_(std::move(file)), memory_(memory), width_(width), height_(height) {
  // Either file_ or memory_ is set, and file_ decides which callback gets the bytes. Sizes are in
  // points: 8.5 by 11 inches become 612 by 792.
  surface_.reset(
      file_ ? cairo_pdf_surface_create_for_stream(&CairoFile::Write, file_.get(),
                                                  width * kPointsPerInch, height * kPointsPerInch)
            : cairo_pdf_surface_create_for_stream(&PdfPages::Append, memory_,
                                                  width * kPointsPerInch, height * kPointsPerInch));
  Check(cairo_surface_status(surface_.get()), name_);
  cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "KESTOVAR");
}

// Members are destroyed in reverse order, so surface_ goes before file_: cairo finishes an
// unfinished surface then and may still write. For the same reason a string given as memory must
// outlive this object.
PdfPages::~PdfPages() = default;

cairo_status_t PdfPages::Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void PdfPages::Draw(const PageInk& page, PagePainter& painter) {
  // Each page has a new context, so the scale and the painter's shift do not add up from page to
  // page.
  const Context context = InchContext(surface_.get(), kPointsPerInch, width_, height_);
  painter.Paint(context.get(), page, true);
  cairo_show_page(context.get());
  Check(cairo_status(context.get()), name_, file_ ? file_->WriteError() : 0);
}

void PdfPages::Finish() {
  // Cairo writes the end of the PDF here, so a string in memory is a complete PDF only after this
  // call.
  cairo_surface_finish(surface_.get());
  Check(cairo_surface_status(surface_.get()), name_, file_ ? file_->WriteError() : 0);
  if (file_) file_->Close();
}

void DrawPictureFile(const std::filesystem::path& path, FileOpening opening, bool png, double width,
                     double height, const PageInk& page, PagePainter& painter, Surface& canvas) {
  if (png) {
    // Rounded, not cut off, so that a product just under a whole number does not lose a pixel: 8.5
    // inches give 2550.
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
    WriteGreyPng(canvas.get(), path, kPngPixelsPerInch, opening);
    return;
  }
  // Declared before the surface and so destroyed after it: if painting throws, the surface can
  // still write into an open file.
  CairoFile file(path, opening);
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
