#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Start-up and then the main cycle. Never returns: the program ends by throwing ProgramEnd.
[[noreturn]] void RunProgram(Program& program);

}  // namespace kestovar
