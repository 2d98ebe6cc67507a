#pragma once

#include "control/program_state.h"
#include "ui/program.h"

namespace kestovar {

// Gives the program control's own dialogues as the ones the lower layers reach: the help
// screens, the exit confirmation and the end of start-up.
void InstallControlDialogues(Program& program, ProgramState& state);

}  // namespace kestovar
