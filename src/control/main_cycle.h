#pragma once

#include "control/program_state.h"
#include "ui/program.h"

namespace kestovar {

// The endless loop of passes; the program ends only through the exit confirmation.
[[noreturn]] void MainCycle(Program& program, ProgramState& state);

}  // namespace kestovar
