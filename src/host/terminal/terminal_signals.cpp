#include "host/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "files/named_temporaries.h"
#include "host/command_line/ending_signals.h"
#include "host/io/command_groups.h"

namespace kestovar {
namespace {

// A signal handler can reach nothing but static storage; this is written once before the
// handlers are installed and only read after.
struct RestoreRecord {
  termios modes{};
  std::array<char, 512> reset{};
  std::size_t resetLength = 0;
};
RestoreRecord restoreRecord;

extern "C" void RestoreAndDie(int signalNumber, siginfo_t* info, void* /*context*/) {
  // A printer command that has gone away is a failed write; only a SIGPIPE sent from outside
  // ends the program.
  if (RaisedByOwnWrite(signalNumber, info)) return;
  EndCommandGroups();
  RemoveTemporaryFiles();
  const RestoreRecord& record = restoreRecord;
  [[maybe_unused]] const ssize_t written =
      write(STDOUT_FILENO, record.reset.data(), record.resetLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &record.modes);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void SetHandlers(const struct sigaction& action) {
  for (int number : EndingSignalsAndFaults()) sigaction(number, &action, nullptr);
}

sigset_t AllHandled() {
  sigset_t all;
  sigemptyset(&all);
  for (int number : EndingSignalsAndFaults()) sigaddset(&all, number);
  return all;
}

}  // namespace

void InstallTerminalRestore(const termios& savedModes, const std::string& resetSequence) {
  restoreRecord.modes = savedModes;
  restoreRecord.resetLength = std::min(resetSequence.size(), restoreRecord.reset.size());
  std::copy_n(resetSequence.begin(), restoreRecord.resetLength, restoreRecord.reset.begin());
  struct sigaction action {};
  action.sa_sigaction = RestoreAndDie;
  action.sa_flags = SA_SIGINFO;
  action.sa_mask = AllHandled();
  SetHandlers(action);
}

void RemoveTerminalRestore() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  action.sa_mask = AllHandled();
  SetHandlers(action);
  // A printer command that goes away must be a failed write, not the end of the program.
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace kestovar
