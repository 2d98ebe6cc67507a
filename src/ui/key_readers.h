#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Wait for a key and leave it in LastKey (letters as capitals), LastKeyCode or LastScanCode.
// F1 opens the help screens and never comes back.
void WaitKey(Program& program);
void WaitKeyWithMarker(Program& program);

// The key just read was this ordinary key, by the character code as typed.
inline bool IsEnter(const ProgramState& state) {
  return state.LastKey.size() == 1 && state.LastKeyCode == 13;
}
inline bool IsEscape(const ProgramState& state) {
  return state.LastKey.size() == 1 && state.LastKeyCode == 27;
}

}  // namespace kestovar
