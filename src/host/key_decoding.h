#pragma once

#include <cstdint>

#include "platform/text.h"

namespace kestovar {

// One event as the curses reader delivers it: a key code (KEY_F(1), KEY_UP, ...) or a typed
// character.
struct InputEvent {
  bool isKeyCode = false;
  std::uint32_t value = 0;
};

// Key codes that terminfo assigns at run time to keys with no fixed curses number.
struct ModifiedKeyCodes {
  int ctrlLeft = -1;
  int ctrlRight = -1;
  int ctrlEnd = -1;
};

// The key text the program sees: one character (a code page 437 code) for an ordinary key,
// code 0 and the PC scan code for an extended key, "" for a key with no meaning here.
Text DecodeKey(InputEvent event, const ModifiedKeyCodes& modified);

}  // namespace kestovar
