/*
 * Passes single input events to DecodeKey and checks the key text it returns. KeyCode and Typed
 * build the events, which differ in their leading flag: the same number can be a curses key or a
 * typed character. Most comparisons pass both sides through Codes, while dropped events are
 * compared with the empty text directly.
 */
#include "host/key_decoding.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestovar {
namespace {

// Run-time numbers as a terminal's terminfo might hand them out.
const ModifiedKeyCodes kModified{600, 601, 602};

InputEvent KeyCode(int code) { return {true, static_cast<std::uint32_t>(code)}; }
InputEvent Typed(char32_t character) { return {false, static_cast<std::uint32_t>(character)}; }

// Writes each character as its decimal number and a space, so control characters stay legible in a
// failure message. Carriage return becomes "13 ", which cannot be confused with the two characters
// 1 and 3, "1 3 ".
std::string Codes(const Text& key) {
  std::string out;
  for (char c : key) out += std::to_string(Code(c)) + " ";
  return out;
}

TEST(KeyDecoding, FunctionAndCursorKeysBecomeScanCodes) {
  // The keypad corners share the scan codes of Home, End, Page Up and Page Down. The function keys
  // are no unbroken run: F10 is 68 but F11 is 133.
  const std::vector<std::pair<int, int>> keys = {
      {KEY_F(1), 59},   {KEY_F(2), 60}, {KEY_F(9), 67},  {KEY_F(10), 68}, {KEY_F(11), 133},
      {KEY_F(12), 134}, {KEY_UP, 72},   {KEY_DOWN, 80},  {KEY_LEFT, 75},  {KEY_RIGHT, 77},
      {KEY_HOME, 71},   {KEY_END, 79},  {KEY_PPAGE, 73}, {KEY_NPAGE, 81}, {KEY_IC, 82},
      {KEY_DC, 83},     {KEY_A1, 71},   {KEY_C1, 79},    {KEY_A3, 73},    {KEY_C3, 81},
      {600, 115},       {601, 116},     {602, 117},
  };
  for (const auto& [code, scan] : keys) {
    EXPECT_EQ(Codes(DecodeKey(KeyCode(code), kModified)), Codes(ExtendedKey(scan)))
        << "curses key " << code;
  }
}

TEST(KeyDecoding, TheTerminalsVariantsOfBackspaceAndEnterAreOne) {
  const std::vector<std::pair<InputEvent, int>> keys = {
      {KeyCode(KEY_BACKSPACE), 8}, {Typed(127), 8}, {Typed(8), 8},
      {KeyCode(KEY_ENTER), 13},    {Typed(13), 13}, {Typed(10), 13},
  };
  for (const auto& [event, code] : keys) {
    EXPECT_EQ(Codes(DecodeKey(event, kModified)), Codes(Text(1, Char(code))))
        << "event " << event.value;
  }
}

TEST(KeyDecoding, TypedCharactersBecomeTheirCodePageCodes) {
  const std::vector<std::pair<char32_t, int>> keys = {
      {U'a', 97}, {U'Z', 90}, {U'~', 126}, {U' ', 32},  {27, 27},    {3, 3},
      {9, 9},     {1, 1},     {U'é', 130}, {U'ß', 225}, {U'½', 171}, {U'☺', 1},
  };
  for (const auto& [character, code] : keys) {
    EXPECT_EQ(Codes(DecodeKey(Typed(character), kModified)), Codes(Text(1, Char(code))))
        << "character " << static_cast<unsigned>(character);
  }
}

TEST(KeyDecoding, KeysWithoutMeaningAreDropped) {
  // F13 lies just past the last function key that has a code. 0x85 must not pass through as code
  // 133 merely because it fits in a byte.
  for (const InputEvent& event :
       {KeyCode(KEY_F(13)), KeyCode(KEY_MOUSE), KeyCode(KEY_B2), KeyCode(KEY_SLEFT),
        KeyCode(KEY_RESIZE), Typed(0), Typed(U'€'), Typed(0x1F600), Typed(0x85)}) {
    EXPECT_EQ(DecodeKey(event, kModified), "") << "event " << event.value;
  }
}

TEST(KeyDecoding, ModifiedKeysUnknownToTheTerminalMatchNothing) {
  // With kModified, 600 decodes to scan code 115; with this table it must give an empty text. The
  // plain Left key still decodes, as it does not depend on the table.
  const ModifiedKeyCodes none{};
  EXPECT_EQ(DecodeKey(KeyCode(600), none), "");
  EXPECT_EQ(Codes(DecodeKey(KeyCode(KEY_LEFT), none)), Codes(ExtendedKey(75)));
}

}  // namespace
}  // namespace kestovar
