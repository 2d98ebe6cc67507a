#pragma once

#include "ui/program.h"

namespace kestovar {

// The drive letter question shared by the two file recovery screens: asks again while the
// answer is blank and returns the letter (a capital). Esc in the field throws RestartCycle.
Text AskForDriveLetter(Program& program);

}  // namespace kestovar
