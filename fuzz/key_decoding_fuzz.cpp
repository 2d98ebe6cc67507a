// Any event the curses reader can deliver becomes a key text of the program's form: nothing,
// one character, or code 0 and a scan code.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/key_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestovar;
  if (size < 12) return 0;
  ModifiedKeyCodes modified;
  std::memcpy(&modified.ctrlLeft, data, 4);
  std::memcpy(&modified.ctrlRight, data + 4, 4);
  std::memcpy(&modified.ctrlEnd, data + 8, 4);
  for (std::size_t at = 12; at + 5 <= size; at += 5) {
    InputEvent event;
    event.isKeyCode = (data[at] & 1) != 0;
    std::memcpy(&event.value, data + at + 1, 4);
    const Text key = DecodeKey(event, modified);
    if (key.size() > 2 || (key.size() == 2 && key[0] != '\0')) __builtin_trap();
  }
  return 0;
}
