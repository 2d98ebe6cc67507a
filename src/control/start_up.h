#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Start-up up to the main cycle: the version line, the constants, the parameters, the printer
// codes, the colour scheme and the opening credits.
void StartUp(Program& program);

// The end of start-up once the parameters are loaded: printer codes, colour scheme, credits.
void FinishStartUp(Program& program);

}  // namespace kestovar
