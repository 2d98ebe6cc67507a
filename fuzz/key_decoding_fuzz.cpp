// Any bytes a terminal can send become keys of the program's form, one after another: nothing,
// one character, or code 0 and a scan code; each key takes at least one byte once no more
// bytes may come.
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/terminal/key_decoding.h"

namespace {

void CheckKeyText(const kestovar::Text& key) {
  if (key.size() > 2 || (key.size() == 2 && key[0] != '\0')) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestovar;
  const std::span<const std::uint8_t> bytes(data, size);
  for (std::size_t at = 0; at < size;) {
    const std::span<const std::uint8_t> rest = bytes.subspan(at);
    const DecodedKey waiting = DecodeKey(rest, true);
    CheckKeyText(waiting.key);
    if (waiting.length > rest.size()) __builtin_trap();
    const DecodedKey decoded = waiting.length > 0 ? waiting : DecodeKey(rest, false);
    CheckKeyText(decoded.key);
    if (decoded.length == 0 || decoded.length > rest.size()) __builtin_trap();
    at += decoded.length;
  }
  return 0;
}
