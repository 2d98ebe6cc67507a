#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Lists the current drive's directory on the screen, hidden, and captures the names from it.
// While the listing fails the drive error screen is shown; its return choice throws
// RestartCycle.
void CheckDriveStatus(Program& program);

// "Disk Drive is Not Ready": returns when the user asks to try again, throws RestartCycle
// when the user returns to the main menu.
void DriveErrorScreen(Program& program);

}  // namespace kestovar
