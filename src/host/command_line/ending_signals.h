#pragma once

#include <signal.h>

namespace kestovar {

// For a command that draws pictures: SIGINT, SIGTERM, SIGHUP and SIGQUIT first remove the
// temporary pictures being drawn, then end the command as they would have, so that its exit
// status is still the signal's. A signal the command was started with ignored stays ignored.
void RemovePicturesOnEndingSignals();

// While it lives, the calling thread takes none of those signals, nor does any thread it
// starts: a thread that draws should be the one that takes them, so that it draws no more
// once the pictures are removed.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked();
  ~EndingSignalsBlocked();
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

}  // namespace kestovar
