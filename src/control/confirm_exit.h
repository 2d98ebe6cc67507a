#pragma once

#include "ui/program_state.h"

namespace kestovar {

// The same exit key again and then Enter end the program; any other key starts a new pass.
[[noreturn]] void ConfirmExit(Program& program);

}  // namespace kestovar
