#pragma once

#include "directory/capture_names.h"
#include "ui/program.h"

namespace kestovar {

// Lists the current drive's directory on the screen, hidden, and captures the names from it.
// While the listing fails the drive error screen is shown; its return choice throws
// RestartCycle.
void CheckDriveStatus(Program& program, ListingPlace& listing, LabelJob& job);

// "Disk Drive is Not Ready": returns when the user asks to try again, throws RestartCycle
// when the user returns to the main menu.
void DriveErrorScreen(Program& program);

}  // namespace kestovar
