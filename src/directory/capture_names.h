#pragma once

#include "printing/label_job.h"
#include "ui/program.h"

namespace kestovar {

// Where the capture reads the listing on the screen.
struct ListingPlace {
  // Set once at start-up.
  int ListingStartRow = 0;
  int ListingColumnStep = 0;
  // The row being read and the column at which its current entry begins.
  int ListingRow = 0;
  int ListingColumn = 0;
};

// Whether the capture takes a character of the listing into a name.
bool KeptInName(int code);

// Reads the directory listing back from the screen into NameTable, from entry NameCount on.
void CaptureNames(Program& program, ListingPlace& listing, LabelJob& job);

}  // namespace kestovar
