#pragma once

#include <string_view>

#include "drawing/output_format.h"

namespace kestovar::drawing {

// The mark this program leaves in each PNG and SVG page it draws (a PNG's Software text, an
// SVG's comment after its declaration), so that a page left over from a longer picture is
// told from a file of the user's under the same name: only the first is ever removed.
inline constexpr std::string_view kPngSoftware = "KESTOVAR";
inline constexpr std::string_view kSvgMark = "<!-- KESTOVAR -->\n";

// Whether the open file is a PNG or SVG page this program drew, by its mark.
bool DrawnHere(int file, OutputFormat format);

}  // namespace kestovar::drawing
