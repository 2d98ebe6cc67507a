#pragma once

#include <array>

#include "platform/platform.h"

namespace kestovar {

// The words the drive routine is called with, and the routine itself. Its code is loaded and
// its entry taken, but this host never runs machine code: DiskRoutine does the routine's work
// from the request word.
struct DriveRoutine {
  int DiskRequest = 0;
  int DiskResult = 0;
  int entryAddress = 0;
  int DiskRoutineLoaded = 0;
  std::array<int, 41> DiskRoutineCode{};
};

// Makes drive A the current drive through the program's drive routine, loading the
// routine's code the first time.
void SelectDriveA(Platform& platform, DriveRoutine& routine);

}  // namespace kestovar
