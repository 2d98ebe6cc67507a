#pragma once

#include "control/program_state.h"
#include "ui/program.h"

namespace kestovar {

// The home screen; returns only when the label options are answered and the diskette is in.
void MainMenu(Program& program, ProgramState& state);

}  // namespace kestovar
