#pragma once

#include "ui/program.h"

namespace kestovar {

// The "Cannot Find HELP files" screen: asks for the drive that holds the help files and
// makes it the drive of every program file. ESC in the drive letter field throws
// RestartCycle.
void HelpFileRecovery(Program& program, Text& fileDrivePrefix);

}  // namespace kestovar
