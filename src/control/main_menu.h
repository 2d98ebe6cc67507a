#pragma once

#include "ui/program_state.h"

namespace kestovar {

// The home screen; returns only when the label options are answered and the diskette is in.
void MainMenu(Program& program);

}  // namespace kestovar
