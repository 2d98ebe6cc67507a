#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/text.h"

namespace kestovar {

// The scan code of an extended key that the PC keyboard has no code for: a key no dialogue
// knows, so it is met with a beep where other keys are.
constexpr int kUnknownScanCode = 255;

// The marks a terminal puts around pasted text when asked to.
enum class PasteMark { kNone, kStart, kEnd };

// The first key in the bytes a terminal sent.
struct DecodedKey {
  // One character (a code page 437 code) for an ordinary key, code 0 and the PC scan code
  // for an extended key, "" for bytes with no meaning here.
  Text key;
  // The bytes the key took; 0 when they may be the start of a longer sequence and more may
  // still come.
  std::size_t length = 0;
  // The bytes are the start or the end of a paste, which is no key.
  PasteMark paste = PasteMark::kNone;
};

// moreMayCome: further bytes may arrive within the escape delay. An escape followed by a
// printable key is Alt with that key; an escape alone is the Esc key. Mouse reports, which a
// terminal left in a mouse mode by another program sends, are bytes with no meaning.
DecodedKey DecodeKey(std::span<const std::uint8_t> bytes, bool moreMayCome);

}  // namespace kestovar
