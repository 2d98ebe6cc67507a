#pragma once

#include "ui/program.h"

namespace kestovar {

// Shows help screen 1 on a cleared screen, then screen k for each Fk pressed. ESC throws
// ShowMainMenuAfresh. A screen whose file cannot be loaded leaves the screen as it was,
// with a notice on row 25.
[[noreturn]] void ShowHelpScreens(Program& program, const Text& fileDrivePrefix);

}  // namespace kestovar
