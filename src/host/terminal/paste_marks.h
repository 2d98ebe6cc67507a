#pragma once

#include "host/terminal/key_decoding.h"
#include "platform/host_services.h"

namespace kestovar {

// Gives each key the number of the paste it came in, from the marks the terminal puts
// around pasted text; what the program may take of a paste is the platform's to say.
class PasteMarks {
 public:
  // The key, or "" for a mark.
  PolledKey Mark(const DecodedKey& decoded);

 private:
  int pastes_ = 0;  // the pastes begun, which number them
  bool pasting_ = false;
};

}  // namespace kestovar
