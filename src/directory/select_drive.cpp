#include "directory/select_drive.h"

#include <cstdint>

#include "directory/disk_routine.h"
#include "directory/disk_routine_code.h"

namespace kestovar {
namespace {

// Where the routine would be entered: the offset of its first word in a 16-bit data segment.
int EntryAddress(const std::array<int, 41>& code) {
  return static_cast<std::int16_t>(reinterpret_cast<std::uintptr_t>(code.data()) & 0xFFFF);
}

}  // namespace

void SelectDriveA(Platform& platform, DriveRoutine& s) {
  s.DiskRequest = 0;  // select drive 0, that is A
  s.entryAddress = 0;
  s.DiskResult = 0;
  if (s.DiskRoutineLoaded != 1) {
    LoadDiskRoutineCode(s.DiskRoutineCode);
    s.DiskRoutineLoaded = 1;
  }
  s.entryAddress = EntryAddress(s.DiskRoutineCode);
  DiskRoutine(platform, s.DiskRequest, s.DiskResult);
}

}  // namespace kestovar
