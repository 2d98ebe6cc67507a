#pragma once

#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar {

// What the key read waiting for a key may take of a paste.
enum class KeyRead {
  kOneKey,  // a menu, a question, "any key": the paste's first key
  kField,   // a field being edited: the paste's characters up to its first line end
};

// Pasted text is typed, never obeyed, and only by the read that was waiting when it came: its
// printable characters are keys up to its first line end or other control key, and only
// while that read takes them; the rest of it is dropped with one beep, so that a paste neither
// submits the field it lands in nor answers the dialogues after it.
class PasteFilter {
 public:
  struct Outcome {
    Text key;  // what the program is given: the key, or "" for nothing
    bool beep = false;
  };

  Outcome Take(const PolledKey& polled, KeyRead read);

 private:
  int paste_ = 0;       // the paste last met
  bool taken_ = false;  // a one-key read has taken its key from it
  bool cut_ = false;    // the rest of it is being dropped
};

}  // namespace kestovar
