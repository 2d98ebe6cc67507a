#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Reads the directory listing back from the screen into NameTable, from entry NameCount on.
void CaptureNames(Program& program);

}  // namespace kestovar
