#pragma once

#include <signal.h>

namespace kestovar {

// While it lives, the calling thread takes none of the given signals (and a thread it starts
// inherits that); at its end the thread's earlier mask is back. By default every signal that
// can come from outside: a fault the thread makes itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP) still reaches its handler, since a blocked fault would end the process unhandled.
class SignalsHeld {
 public:
  SignalsHeld();
  explicit SignalsHeld(const sigset_t& signals);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace kestovar
