#include "host/command_line/ending_signals.h"

#include <pthread.h>

#include <array>

#include "drawing/temporary_pictures.h"

namespace kestovar {
namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kEndingSignals) sigaddset(&set, number);
  return set;
}

extern "C" void RemovePicturesAndDie(int signalNumber) {
  drawing::RemoveTemporaryPictures();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void RemovePicturesOnEndingSignals() {
  struct sigaction action {};
  action.sa_handler = RemovePicturesAndDie;
  action.sa_mask = EndingSignals();
  for (int number : kEndingSignals) {
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

EndingSignalsBlocked::EndingSignalsBlocked() {
  const sigset_t ending = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &ending, &before_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace kestovar
