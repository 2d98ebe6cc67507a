#pragma once

#include <string>

#include "help_compiler/help_source.h"

namespace kestovar::tools {

// A screen image file of the colour display: tag 253, segment B800h, offset 0, length 4000
// (little-endian words), then the cells.
std::string ScreenImageFile(const ScreenCells& cells);

}  // namespace kestovar::tools
