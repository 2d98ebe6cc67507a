#pragma once

#include "params/parameters.h"
#include "ui/program.h"

namespace kestovar {

// Reads the five settings from the parameter file. Returns once they are loaded, if need be
// after the recovery screen has found the file on another drive; Esc there throws
// RestartCycle with the file still unloaded.
void LoadParameters(Program& program, Parameters& parameters);

// Writes the five settings over the parameter file, which must already exist, and ends with
// RestartCycle.
[[noreturn]] void SaveParameters(Program& program, Parameters& parameters);

}  // namespace kestovar
