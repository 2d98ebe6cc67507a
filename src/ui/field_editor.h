#pragma once

#include "ui/program.h"

namespace kestovar {

// Edits a one-row field of the screen in place and returns the w characters it holds when
// Enter is pressed (an underscore comes back as code 0). Esc throws RestartCycle.
Text EditField(Program& program, int pos, int width, bool capitals);

}  // namespace kestovar
