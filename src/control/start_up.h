#pragma once

#include "control/program_state.h"
#include "ui/program.h"

namespace kestovar {

// Start-up up to the main cycle: the version line, the constants, the parameters, the printer
// codes, the colour scheme and the opening credits.
void StartUp(Program& program, ProgramState& state);

// LabelName's first value, the box characters and the other constants of the whole run.
void SetStartUpConstants(Program& program, ProgramState& state);

// The end of start-up once the parameters are loaded: printer codes, colour scheme, credits.
void FinishStartUp(Program& program, ProgramState& state);

// The part of it that readies the parameters just loaded for printing: their corrections and
// the printer codes of their type.
void ApplyLoadedParameters(Program& program, ProgramState& state);

}  // namespace kestovar
