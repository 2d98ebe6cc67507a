#pragma once

#include "params/parameters.h"
#include "ui/program.h"

namespace kestovar {

// Shown at the top of a pass while no parameter file is loaded: "C" goes on, "X" leads to
// the exit confirmation.
void ParameterWarning(Program& program, const Parameters& parameters);

}  // namespace kestovar
