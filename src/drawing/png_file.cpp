#include "drawing/png_file.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_error.h"
#include "drawing/drawn_picture.h"

namespace kestovar::drawing {
namespace {

// What went wrong, for the message: libpng's own handler would print it on standard error, over
// the program's screen and besides the command's one line.
struct PngProblem {
  std::string message = "out of memory";
  int error = 0;
};

[[noreturn]] void KeepPngError(png_structp png, png_const_charp message) {
  auto* problem = static_cast<PngProblem*>(png_get_error_ptr(png));
  problem->error = errno;
  problem->message = message;
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// A failed write is kept by the file and told at its close.
void WriteToFile(png_structp png, png_bytep data, std::size_t length) {
  CairoFile::Write(png_get_io_ptr(png), data, static_cast<unsigned int>(length));
}

void FlushNothing(png_structp) {}

// The green channel stands for the grey: every colour drawn is a grey.
std::uint8_t GreyOf(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 8); }

}  // namespace

void WriteGreyPng(cairo_surface_t* image, CairoFile& file, double pixelsPerInch) {
  const std::filesystem::path& path = file.Name();
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);

  // On the heap: what changes after setjmp must not be the function's own variable.
  const auto problem = std::make_unique<PngProblem>();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, problem.get(), &KeepPngError,
                                            &IgnorePngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw DrawingError("cannot write " + path.string() + ": out of memory");
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  std::string mark(kPngSoftware);
  // libpng reports its failures by a long jump back here; nothing with a destructor is made
  // between here and the end.
  errno = 0;
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    DrawingError failure("cannot write " + path.string() + ": " +
                         (problem->error != 0 ? std::strerror(problem->error) : problem->message));
    errno = problem->error;
    throw failure;
  }
  png_set_write_fn(png, &file, &WriteToFile, &FlushNothing);
  png_set_compression_level(png, 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Printed at its own size, a 3 1/2 inch label comes out 3 1/2 inches wide.
  const auto perMetre = static_cast<png_uint_32>(std::lround(pixelsPerInch / 0.0254));
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_text software{};
  software.compression = PNG_TEXT_COMPRESSION_NONE;
  software.key = const_cast<png_charp>("Software");
  software.text = mark.data();
  png_set_text(png, info, &software, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) row[x] = GreyOf(pixels[x]);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  file.Close();
}

}  // namespace kestovar::drawing
