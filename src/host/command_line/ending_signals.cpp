/*
 * Ends a command on a signal without leaving its temporary files behind. One list of signal
 * numbers feeds the handler's installation, the mask that holds signals back while it runs, and
 * the class that blocks them in a thread. The handler cleans up first and then lets the signal's
 * default action end the process.
 */
#include "host/command_line/ending_signals.h"

#include <unistd.h>

#include <array>
#include <vector>

#include "files/named_temporaries.h"
#include "host/command_line/open_line.h"

namespace kestovar {
namespace {

// The faults a process makes itself, which end it by default too.
constexpr std::array kFaults = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

sigset_t SetOf(const std::vector<int>& numbers) {
  sigset_t set;
  sigemptyset(&set);
  for (int number : numbers) sigaddset(&set, number);
  return set;
}

extern "C" void RemoveTemporariesAndDie(int signalNumber, siginfo_t* info, void* /*context*/) {
  if (RaisedByOwnWrite(signalNumber, info)) return;
  RemoveTemporaryFiles();
  EndOpenLine();
  // The signal is blocked while its own handler runs, so the raised one stays pending and takes
  // its default action when the handler returns.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

std::vector<int> EndingSignals() {
  std::vector<int> numbers = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1,
                              SIGUSR2, SIGALRM,   SIGPIPE, SIGXCPU, SIGXFSZ,
                              SIGPROF, SIGVTALRM, SIGIO,   SIGPWR,  SIGSTKFLT};
  // The real-time signals' numbers are known only at run time: the C library keeps the first
  // few for itself.
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
  return numbers;
}

std::vector<int> EndingSignalsAndFaults() {
  std::vector<int> numbers = EndingSignals();
  numbers.insert(numbers.end(), kFaults.begin(), kFaults.end());
  return numbers;
}

bool RaisedByOwnWrite(int signalNumber, const siginfo_t* info) {
  return signalNumber == SIGPIPE && info != nullptr && info->si_code == SI_USER &&
         info->si_pid == getpid();
}

void RemoveTemporariesOnEndingSignals() {
  struct sigaction action {};
  action.sa_sigaction = RemoveTemporariesAndDie;
  action.sa_flags = SA_SIGINFO;
  const std::vector<int> numbers = EndingSignals();
  // A second ending signal waits until the first one's handler is done, so it cannot cut into the
  // removal.
  action.sa_mask = SetOf(numbers);
  for (int number : numbers) {
    struct sigaction before {};
    // Under nohup, for example, SIGHUP arrives ignored and gets no handler here.
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

EndingSignalsBlocked::EndingSignalsBlocked() : held_(SetOf(EndingSignals())) {}

}  // namespace kestovar
