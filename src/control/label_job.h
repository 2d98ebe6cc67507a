#pragma once

#include "control/program_state.h"
#include "ui/program.h"

namespace kestovar {

// Drive A, the colour scheme, an empty name table and the numbers taken from the parameters:
// what every pass prepares before its main menu.
void PrepareLabelJob(Program& program, ProgramState& state);

// From the main menu's return to paper: the listing of drive A, its capture and the labels.
// Ends in RestartCycle.
[[noreturn]] void RunLabelJob(Program& program, ProgramState& state);

}  // namespace kestovar
