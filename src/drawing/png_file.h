#pragma once

#include <cairo.h>

#include <filesystem>

#include "drawing/page_surface.h"

namespace kestovar::drawing {

// Writes an RGB24 image surface as an 8-bit greyscale PNG: labels are black on white, and a
// grey picture is a third of the data to compress. The file records its resolution. Throws
// DrawingError. The file carries the program's mark (see DrawnHere).
void WriteGreyPng(cairo_surface_t* image, CairoFile& file, double pixelsPerInch);

}  // namespace kestovar::drawing
