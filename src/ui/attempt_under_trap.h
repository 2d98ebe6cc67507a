#pragma once

#include "platform/platform.h"

namespace kestovar {

// Runs the operations with the failure trap armed. A failure abandons them and is handled at
// once (open files closed, the trap removed): the result is then false, and the caller shows
// its recovery screen. Anything else that leaves the operations (a new pass, the program's
// end) leaves with the trap removed too, so that no later failure is taken for this one's.
template <typename Operations>
bool AttemptUnderTrap(Platform& platform, Operations&& operations) {
  platform.TrapErrors();
  try {
    operations();
  } catch (const TrappedFailure&) {
    platform.CloseAllFiles();
    platform.ResumeAt();
    platform.ClearTrap();
    return false;
  } catch (...) {
    platform.ClearTrap();
    throw;
  }
  platform.ClearTrap();
  return true;
}

}  // namespace kestovar
