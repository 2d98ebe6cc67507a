#pragma once

#include "params/parameters.h"
#include "ui/program.h"

namespace kestovar {

// The screen shown when the parameter file cannot be found: drawn over what is on the screen,
// it asks for the drive that holds the file and makes it FileDrivePrefix. The caller retries.
// Esc in the answer field throws RestartCycle.
void FileRecovery(Program& program, Parameters& parameters);

}  // namespace kestovar
