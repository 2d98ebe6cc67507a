#pragma once

#include <memory>
#include <stdexcept>

#include "platform/platform.h"
#include "ui/color_scheme.h"
#include "ui/dialogues_above.h"
#include "ui/frames.h"
#include "ui/key_readers.h"
#include "ui/waiting_marker.h"

namespace kestovar {

// Control flow between dialogues. A dialogue ends by returning, or by throwing one of these.
struct RestartCycle {};        // abandon every dialogue of the pass and begin a new pass
struct ShowMainMenuAfresh {};  // abandon the dialogue and run the main menu from its start

// What every dialogue works with: the platform, the records of the screen and the keyboard
// that every screen shares, and the dialogues above that control lets the lower layers reach.
// The records of the other subsystems are control's (control/program_state.h); a dialogue is
// handed those it reads and changes.
struct Program {
  explicit Program(Platform& p) : platform(p) {}

  void Install(std::unique_ptr<DialoguesAbove> dialogues) { above_ = std::move(dialogues); }
  DialoguesAbove& Above() {
    if (!above_) throw std::logic_error("no dialogues above are installed");
    return *above_;
  }

  Platform& platform;
  ColorScheme colours;   // chosen at start-up and at each pass
  BoxChars box;          // set once at start-up
  WaitingMarker marker;  // the gap that runs while a screen waits
  KeyResults keys;       // the key last read

 private:
  std::unique_ptr<DialoguesAbove> above_;
};

}  // namespace kestovar
