#include "drawing/page_surface.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "drawing/drawing_error.h"
#include "drawing/png_file.h"

namespace kestovar::drawing {
namespace {

constexpr double kPointsPerInch = 72;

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
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A context in inches on a white page.
Context InchContext(cairo_surface_t* surface, double unitsPerInch, double width, double height) {
  Context context(cairo_create(surface));
  cairo_scale(context.get(), unitsPerInch, unitsPerInch);
  cairo_set_source_rgb(context.get(), 1, 1, 1);
  cairo_rectangle(context.get(), 0, 0, width, height);
  cairo_fill(context.get());
  return context;
}

// A file that cairo writes through. Cairo's own files lose a failure of the last bytes, at
// their close: the picture would be reported complete and cut short.
class CairoFile {
 public:
  explicit CairoFile(const std::filesystem::path& path)
      : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) Fail(errno);
  }
  ~CairoFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  CairoFile(const CairoFile&) = delete;
  CairoFile& operator=(const CairoFile&) = delete;

  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<CairoFile*>(closure);
    if (std::fwrite(data, 1, length, self->file_) == length) return CAIRO_STATUS_SUCCESS;
    if (self->writeError_ == 0) self->writeError_ = errno != 0 ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
  }

  // The errno of the first write that failed; 0 while none has.
  int WriteError() const { return writeError_; }

  // Once the surface is finished. Throws DrawingError.
  void Close() {
    bool failed = std::fflush(file_) != 0 || std::ferror(file_) != 0;
    int error = errno;
    if (std::fclose(file_) != 0 && !failed) {
      failed = true;
      error = errno;
    }
    file_ = nullptr;
    if (failed) Fail(error);
  }

 private:
  // errno tells the error as well, for those who report it in their own words.
  [[noreturn]] void Fail(int error) const {
    DrawingError failure("cannot write " + path_.string() + ": " + std::strerror(error));
    errno = error;
    throw failure;
  }

  std::filesystem::path path_;
  std::FILE* file_;
  int writeError_ = 0;
};

// Every page in one file, written out at each page's end.
class PdfPages : public PageSurface {
 public:
  PdfPages(const std::filesystem::path& path, double width, double height)
      : path_(path),
        file_(path),
        surface_(cairo_pdf_surface_create_for_stream(
            &CairoFile::Write, &file_, width * kPointsPerInch, height * kPointsPerInch)),
        width_(width),
        height_(height) {
    Check(cairo_surface_status(surface_.get()), path_);
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "KESTOVAR");
    files_.push_back(path_);
  }

  cairo_t* BeginPage() override {
    context_ = InchContext(surface_.get(), kPointsPerInch, width_, height_);
    return context_.get();
  }

  void EndPage() override {
    cairo_show_page(context_.get());
    Check(cairo_status(context_.get()), path_, file_.WriteError());
    context_.reset();
  }

  void Finish() override {
    cairo_surface_finish(surface_.get());
    Check(cairo_surface_status(surface_.get()), path_, file_.WriteError());
    file_.Close();
  }

  bool DrawsText() const override { return true; }

 private:
  std::filesystem::path path_;
  CairoFile file_;  // outlives the surface that writes into it
  Surface surface_;
  Context context_;
  double width_;
  double height_;
};

// One file a page.
class PagePerFile : public PageSurface {
 public:
  PagePerFile(const std::filesystem::path& path, OutputFormat format, double width, double height)
      : path_(path), format_(format), width_(width), height_(height) {}

  cairo_t* BeginPage() override {
    const std::filesystem::path file = PageFilePath(path_, static_cast<int>(files_.size()) + 1);
    if (format_ == OutputFormat::kPng) {
      surface_.reset(cairo_image_surface_create(
          CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(width_ * kPngPixelsPerInch)),
          static_cast<int>(std::lround(height_ * kPngPixelsPerInch))));
    } else {
      svgFile_ = std::make_unique<CairoFile>(file);
      surface_.reset(cairo_svg_surface_create_for_stream(
          &CairoFile::Write, svgFile_.get(), width_ * kPointsPerInch, height_ * kPointsPerInch));
    }
    Check(cairo_surface_status(surface_.get()), file);
    files_.push_back(file);
    context_ = InchContext(surface_.get(),
                           format_ == OutputFormat::kPng ? kPngPixelsPerInch : kPointsPerInch,
                           width_, height_);
    return context_.get();
  }

  void EndPage() override {
    const std::filesystem::path& file = files_.back();
    Check(cairo_status(context_.get()), file);
    context_.reset();
    if (format_ == OutputFormat::kPng) {
      WriteGreyPng(surface_.get(), file);
    } else {
      cairo_surface_finish(surface_.get());
      Check(cairo_surface_status(surface_.get()), file, svgFile_->WriteError());
      svgFile_->Close();
    }
    surface_.reset();
  }

  void Finish() override {}

  bool DrawsText() const override { return false; }

 private:
  std::filesystem::path path_;
  OutputFormat format_;
  double width_;
  double height_;
  std::unique_ptr<CairoFile> svgFile_;  // outlives the surface that writes into it
  Surface surface_;
  Context context_;
};

}  // namespace

std::unique_ptr<PageSurface> MakePageSurface(const std::filesystem::path& path, OutputFormat format,
                                             double width, double height) {
  if (format == OutputFormat::kPdf) return std::make_unique<PdfPages>(path, width, height);
  return std::make_unique<PagePerFile>(path, format, width, height);
}

}  // namespace kestovar::drawing
