#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Names 1 to 36 under the emphasized heading; the printer readiness is checked first.
void PrintFirstLabel(Program& program);
// Names 37 to 72.
void PrintSecondLabel(Program& program);
// Names 73 to 112.
void PrintThirdLabel(Program& program);

}  // namespace kestovar
