#pragma once

#include <signal.h>

#include <vector>

#include "files/signals_held.h"

namespace kestovar {

// Every signal that ends a process by default and comes from outside it, the real-time ones
// included: the one list that commands, the terminal and threads that must not take them use.
std::vector<int> EndingSignals();

// Those and the faults of the process's own (SIGSEGV and the like): every signal that ends a
// process by default and can be caught.
std::vector<int> EndingSignalsAndFaults();

// For a command that writes its output through temporary files: every signal that would end
// it first removes the temporary files being written (RemoveTemporaryFiles), then ends the
// command as it would have, so that its exit status is still the signal's. A SIGPIPE that the
// command's own write to a closed pipe raises is no end: the write fails with EPIPE. A signal
// the command was started with ignored stays ignored.
void RemoveTemporariesOnEndingSignals();

// Whether the signal is the SIGPIPE of the process's own write to a pipe nobody reads: the
// kernel sends it as if the writer had sent it itself. Async-signal-safe.
bool RaisedByOwnWrite(int signalNumber, const siginfo_t* info);

// While it lives, the calling thread takes none of those signals, nor does any thread it
// starts: a thread that writes should be the one that takes them, so that it writes no more
// once the temporary files are removed.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked();

 private:
  SignalsHeld held_;
};

}  // namespace kestovar
