/*
 * Blocks signals for the calling thread and restores its saved mask, so nested objects must end in
 * reverse order.
 */
#include "files/signals_held.h"

#include <pthread.h>

#include <initializer_list>

namespace kestovar {
namespace {

sigset_t AllButFaults() {
  sigset_t signals;
  sigfillset(&signals);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP}) sigdelset(&signals, fault);
  return signals;
}

}  // namespace

SignalsHeld::SignalsHeld() : SignalsHeld(AllButFaults()) {}

SignalsHeld::SignalsHeld(const sigset_t& signals) {
  pthread_sigmask(SIG_BLOCK, &signals, &before_);
}

// Setting the whole mask keeps blocked what was blocked before.
SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace kestovar
