#include "host/command_line/ending_signals.h"

#include <unistd.h>

#include <array>

#include "host/command_line/open_line.h"
#include "host/io/temporary_files.h"

namespace kestovar {
namespace {

// Every signal that ends a command by default and is not the sign of a fault of its own.
constexpr std::array kEndingSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,
                                       SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kEndingSignals) sigaddset(&set, number);
  return set;
}

extern "C" void RemoveTemporariesAndDie(int signalNumber, siginfo_t* info, void* /*context*/) {
  if (RaisedByOwnWrite(signalNumber, info)) return;
  RemoveTemporaryFiles();
  EndOpenLine();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

bool RaisedByOwnWrite(int signalNumber, const siginfo_t* info) {
  return signalNumber == SIGPIPE && info != nullptr && info->si_code == SI_USER &&
         info->si_pid == getpid();
}

void RemoveTemporariesOnEndingSignals() {
  struct sigaction action {};
  action.sa_sigaction = RemoveTemporariesAndDie;
  action.sa_flags = SA_SIGINFO;
  action.sa_mask = EndingSignals();
  for (int number : kEndingSignals) {
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

EndingSignalsBlocked::EndingSignalsBlocked() : held_(EndingSignals()) {}

}  // namespace kestovar
