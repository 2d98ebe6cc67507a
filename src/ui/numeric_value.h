#pragma once

#include "platform/text.h"

namespace kestovar {

// The decimal number a text begins with, blanks ignored, rounded half away from zero; 0 when
// there is none. Values beyond the 16-bit range are held at its ends.
int NumericValue(const Text& text);

}  // namespace kestovar
