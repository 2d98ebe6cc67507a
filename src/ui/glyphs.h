#pragma once

#include "platform/text.h"

namespace kestovar {

// A run of one code page 437 character, for box-drawing codes that read badly as escapes.
inline Text Glyph(int code, int times = 1) { return Text(times, Char(code)); }

}  // namespace kestovar
