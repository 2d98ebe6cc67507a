#pragma once

namespace kestovar::testing {

// The system calls a signal may interrupt in the middle of a save.
enum class Call { kFsync, kFdatasync, kRename, kRenameat, kWrite };

// The next `times` calls of the kind fail with EINTR, as when a signal arrives during them
// (the test program's own definitions stand in front of the C library's); calls after them go
// through. A test that links this can interrupt any call its code makes.
void InterruptNextCalls(Call call, int times);

// How many of the interruptions asked for are still to come.
int InterruptionsLeft(Call call);

}  // namespace kestovar::testing
