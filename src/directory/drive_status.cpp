#include "directory/drive_status.h"

#include "directory/capture_names.h"
#include "ui/attempt_under_trap.h"
#include "ui/frames.h"
#include "ui/key_readers.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

// True when the listing is on the screen; any failure of it counts as a drive not ready.
bool ListUnderDriveTrap(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  return AttemptUnderTrap(pf, [&] {
    pf.ClearScreen();
    MoveToScreenPos(pf, ScreenPos(25, 31));
    pf.SetColours(c.brightWhite);
    pf.PrintText("Checking Drive Status");
    pf.SetCursor({.row = ListingLayout::kStartRow, .column = ListingLayout::kStartColumn});
    // Blue on black: the listing is there to be read back, not to be seen.
    pf.SetColours(c.blue);
    pf.ListDirectory();
    pf.SetColours(c.white, c.black);
  });
}

}  // namespace

void CheckDriveStatus(Program& program, ListingPlace& listing, LabelJob& job) {
  while (!ListUnderDriveTrap(program)) DriveErrorScreen(program);
  CaptureNames(program, listing, job);
}

void DriveErrorScreen(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.ClearScreen();
  // The frame keeps the listing's colour, so it is as hidden as the listing was.
  DrawSingleFrame(program, ScreenPos(10, 25), 30, 4);
  pf.SetColours(c.yellow);
  MoveToScreenPos(pf, ScreenPos(11, 30));
  pf.PrintText("Disk Drive is Not Ready");
  MoveToScreenPos(pf, ScreenPos(13, 28));
  PrintPrompt(pf, {{"'", c.yellow},
                   {"T", c.brightWhite},
                   {"`ry again       '", c.yellow},
                   {"R", c.brightWhite},
                   {"`eturn", c.yellow}});
  for (;;) {
    const Text key = WaitKey(program);
    if (key == "T") return;
    if (key == "R") throw RestartCycle{};
  }
}

}  // namespace kestovar
