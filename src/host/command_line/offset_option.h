#pragma once

#include <string>
#include <string_view>

#include "drawing/drawing_options.h"

namespace kestovar {

// The value of --offset X,Y: millimetres, or inches with an "in" suffix ("mm" may be said),
// to the right and down. "" or the line naming the bad value.
std::string TakeOffsetOption(std::string_view value, drawing::SheetOffset& offset);

}  // namespace kestovar
