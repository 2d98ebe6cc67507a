#pragma once

#include "ui/program_state.h"

namespace kestovar {

// The endless loop of passes; the program ends only through the exit confirmation.
[[noreturn]] void MainCycle(Program& program);

}  // namespace kestovar
