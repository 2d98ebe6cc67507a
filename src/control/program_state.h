#pragma once

#include "directory/capture_names.h"
#include "directory/select_drive.h"
#include "params/parameters.h"
#include "platform/text.h"
#include "printing/label_job.h"
#include "printing/printer_settings.h"

namespace kestovar {

// The one program-wide state, each record declared by the subsystem that owns it. The records
// that every screen shares (the colour scheme, the box characters, the waiting marker and the
// key results) are the Program's; control hands each dialogue the records below that it reads
// and changes.
struct ProgramState {
  Parameters parameters;      // the parameter file's settings and where it lies
  PrinterSettings printer;    // the printer type's codes and the numbers of each pass
  LabelJob labelJob;          // the heading and the names of the label job
  ListingPlace listing;       // where the directory capture reads the screen
  DriveRoutine driveRoutine;  // the program's own drive routine
  Text CreditsMode;           // "END" on the way out, for the credits screen
};

}  // namespace kestovar
