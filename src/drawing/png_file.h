#pragma once

#include <cairo.h>

#include <filesystem>

#include "drawing/picture_file.h"

namespace kestovar::drawing {

// Writes an RGB24 image surface as an 8-bit greyscale PNG: labels are black on white, and a
// grey picture is a third of the data to compress. The file records its resolution. Throws
// DrawingError.
void WriteGreyPng(cairo_surface_t* image, const std::filesystem::path& path, double pixelsPerInch,
                  FileOpening opening = FileOpening::kCreate);

}  // namespace kestovar::drawing
