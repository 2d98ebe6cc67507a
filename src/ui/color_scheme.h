#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Exactly "C" selects the colour monitor's values, any other text the monochrome ones.
void ChooseColorScheme(ProgramState& state);

}  // namespace kestovar
