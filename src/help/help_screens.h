#pragma once

#include "ui/program.h"

namespace kestovar {

// The ten help screens, opened by F1 at a key reader. Never returns: ESC throws
// ShowMainMenuAfresh, ESC at the drive letter question RestartCycle.
[[noreturn]] void HelpScreens(Program& program, Text& fileDrivePrefix);

}  // namespace kestovar
