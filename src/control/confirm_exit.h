#pragma once

#include "ui/program.h"

namespace kestovar {

// The same exit key again and then Enter end the program; any other key starts a new pass.
// On the way out CreditsMode becomes "END".
[[noreturn]] void ConfirmExit(Program& program, Text& creditsMode);

}  // namespace kestovar
