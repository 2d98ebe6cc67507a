#include "host/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>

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

constexpr std::array kSignals = {SIGTERM, SIGHUP};

extern "C" void RestoreAndDie(int signalNumber) {
  const RestoreRecord& record = restoreRecord;
  [[maybe_unused]] const ssize_t written =
      write(STDOUT_FILENO, record.reset.data(), record.resetLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &record.modes);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void SetHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int number : kSignals) sigaddset(&action.sa_mask, number);
  for (int number : kSignals) sigaction(number, &action, nullptr);
}

}  // namespace

void InstallTerminalRestore(const termios& savedModes, const std::string& resetSequence) {
  restoreRecord.modes = savedModes;
  restoreRecord.resetLength = std::min(resetSequence.size(), restoreRecord.reset.size());
  std::copy_n(resetSequence.begin(), restoreRecord.resetLength, restoreRecord.reset.begin());
  SetHandler(RestoreAndDie);
}

void RemoveTerminalRestore() { SetHandler(SIG_DFL); }

}  // namespace kestovar
