#pragma once

#include "platform/platform.h"

namespace kestovar {

// The program's own drive routine, done on the host's drive service. The request's high byte
// (signed) says what to do, its low byte names the drive; the result is a 16-bit word.
void DiskRoutine(Platform& platform, const int& request, int& result);

}  // namespace kestovar
