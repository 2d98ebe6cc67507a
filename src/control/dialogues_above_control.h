#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Gives the program control's own dialogues as the ones the lower layers reach: the help
// screens, the exit confirmation and the end of start-up.
void InstallControlDialogues(Program& program);

}  // namespace kestovar
