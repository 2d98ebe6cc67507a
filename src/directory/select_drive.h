#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Makes drive A the current drive through the program's drive routine, loading the
// routine's code the first time.
void SelectDriveA(Program& program);

}  // namespace kestovar
