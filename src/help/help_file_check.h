#pragma once

#include "ui/program.h"

namespace kestovar {

// Shows "Checking For HELP files" on row 25 and tries to open the first help file behind
// FileDrivePrefix. False when that failed; the failure has then been handled and the trap
// removed.
bool HelpFilesFound(Program& program, const Text& fileDrivePrefix);

}  // namespace kestovar
