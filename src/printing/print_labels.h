#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Prints the captured names on one to three labels and offers to print them again. Never
// returns: it ends in RestartCycle.
[[noreturn]] void PrintLabels(Program& program);

}  // namespace kestovar
