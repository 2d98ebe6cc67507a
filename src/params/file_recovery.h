#pragma once

#include "ui/program_state.h"

namespace kestovar {

// The screen shown when the parameter file cannot be found: drawn over what is on the screen,
// it asks for the drive that holds the file and makes it the file drive. The caller retries.
// Esc in the answer field throws RestartCycle.
void FileRecovery(Program& program);

}  // namespace kestovar
