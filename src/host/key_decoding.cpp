/*
 * Turns one curses event into the key text the program reads. DecodeKey sends key codes through
 * FromKeyCode, which handles Backspace and Enter itself and asks ScanCode about the rest, and
 * typed characters through FromCharacter, which goes by code page 437. An empty text comes back
 * for what neither path can express.
 */
#include "host/key_decoding.h"

#include <curses.h>

#include <optional>

#include "host/cp437.h"

namespace kestovar {
namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kDelete = 127;

std::optional<int> ScanCode(int key, const ModifiedKeyCodes& modified) {
  // F1 to F10 have consecutive scan codes, so F3 gives 59 + 2 = 61; F11 and F12 lie apart and have
  // cases below.
  if (key >= KEY_F(1) && key <= KEY_F(10)) return 59 + (key - KEY_F(1));
  // These codes are known only at run time, so they cannot be case labels.
  if (key == modified.ctrlLeft) return 115;
  if (key == modified.ctrlRight) return 116;
  if (key == modified.ctrlEnd) return 117;
  switch (key) {
    case KEY_F(11):
      return 133;
    case KEY_F(12):
      return 134;
    case KEY_UP:
      return 72;
    case KEY_DOWN:
      return 80;
    case KEY_LEFT:
      return 75;
    case KEY_RIGHT:
      return 77;
    case KEY_HOME:
    case KEY_A1:
      return 71;
    case KEY_END:
    case KEY_C1:
      return 79;
    case KEY_PPAGE:
    case KEY_A3:
      return 73;
    case KEY_NPAGE:
    case KEY_C3:
      return 81;
    case KEY_IC:
      return 82;
    case KEY_DC:
      return 83;
    default:
      return std::nullopt;
  }
}

Text FromKeyCode(int key, const ModifiedKeyCodes& modified) {
  if (key == KEY_BACKSPACE) return Text(1, Char(kBackspace));
  if (key == KEY_ENTER) return Text(1, Char(kEnter));
  if (const std::optional<int> scan = ScanCode(key, modified)) return ExtendedKey(*scan);
  return "";
}

Text FromCharacter(std::uint32_t character) {
  // Terminals send 127 or 8 for Backspace and 10 or 13 for Enter; the PC keyboard sends one.
  if (character == kDelete) return Text(1, Char(kBackspace));
  if (character == '\n') return Text(1, Char(kEnter));
  // Code 0 alone would read as the start of an extended key.
  if (character == 0) return "";
  // Control characters keep their own code: Tab stays 9, Escape stays 27, and a typed 8 or 13
  // passes through here unchanged.
  if (character < 32) return Text(1, Char(static_cast<int>(character)));
  if (const std::optional<int> code = Cp437Code(static_cast<char32_t>(character))) {
    return Text(1, Char(*code));
  }
  return "";
}

}  // namespace

Text DecodeKey(InputEvent event, const ModifiedKeyCodes& modified) {
  return event.isKeyCode ? FromKeyCode(static_cast<int>(event.value), modified)
                         : FromCharacter(event.value);
}

}  // namespace kestovar
