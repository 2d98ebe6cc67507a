#pragma once

#include "host/terminal/key_decoding.h"
#include "platform/text.h"

namespace kestovar {

// Pasted text is typed, never obeyed: its printable characters are keys up to its first line
// end or other control key, and the rest of it is dropped with one beep, so that a paste
// neither submits the field it lands in nor answers the dialogues after it.
class PasteFilter {
 public:
  struct Outcome {
    Text key;  // what the program is given: the key, or "" for nothing
    bool beep = false;
  };

  Outcome Take(const DecodedKey& decoded);

 private:
  bool pasting_ = false;
  bool cut_ = false;  // the rest of the paste is being dropped
};

}  // namespace kestovar
