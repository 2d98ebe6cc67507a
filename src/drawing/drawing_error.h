#pragma once

#include <stdexcept>

namespace kestovar::drawing {

// The picture cannot be made: no font, or a file that cannot be written. The message names it.
struct DrawingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace kestovar::drawing
