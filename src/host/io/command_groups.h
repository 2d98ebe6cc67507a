#pragma once

#include <sys/types.h>

namespace kestovar {

// The process groups of the printer commands that are running, so that they end with the
// program whatever ends it. A fixed table: the signal handlers read it.
void RememberCommandGroup(pid_t group);
void ForgetCommandGroup(pid_t group);

// Kills every remembered group. Async-signal-safe.
void EndCommandGroups();

}  // namespace kestovar
