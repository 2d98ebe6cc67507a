#pragma once

#include "platform/key_codes.h"
#include "platform/text.h"

namespace kestovar {

struct Program;

// The key last read: LastKey as read (letters as capitals), and the character code of an
// ordinary key or the scan code of an extended one.
struct KeyResults {
  Text LastKey;
  int LastKeyCode = 0;
  int LastScanCode = 0;
};

// Wait for a key, leave it in the key results and return LastKey. F1 opens the help screens
// and never comes back.
Text WaitKey(Program& program);
Text WaitKeyWithMarker(Program& program);

// The key just read was this ordinary key, by the character code as typed.
inline bool IsEnter(const KeyResults& keys) {
  return keys.LastKey.size() == 1 && keys.LastKeyCode == key_code::kEnter;
}
inline bool IsEscape(const KeyResults& keys) {
  return keys.LastKey.size() == 1 && keys.LastKeyCode == key_code::kEscape;
}

}  // namespace kestovar
