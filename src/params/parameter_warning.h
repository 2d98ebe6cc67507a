#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Shown at the top of a pass while no parameter file is loaded: "C" goes on, "X" leads to
// the exit confirmation.
void ParameterWarning(Program& program);

}  // namespace kestovar
