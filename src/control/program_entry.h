#pragma once

#include "control/program_state.h"
#include "ui/program.h"

namespace kestovar {

// Start-up and then the main cycle. Never returns: the program ends by throwing ProgramEnd.
[[noreturn]] void RunProgram(Program& program, ProgramState& state);

}  // namespace kestovar
