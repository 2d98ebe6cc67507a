#include "host/terminal/paste_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/key_decoding.h"
#include "platform/paste_filter.h"

namespace kestovar {
namespace {

struct Typed {
  std::string keys;  // the codes given to the program, one after another
  int beeps = 0;
};

// What a field being edited is given for the bytes a terminal sends, decoded and marked as the
// console decodes and marks them.
Typed TypedFrom(const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  PasteMarks marks;
  PasteFilter filter;
  Typed typed;
  for (std::size_t at = 0; at < bytes.size();) {
    const DecodedKey decoded = DecodeKey(std::span(bytes).subspan(at), false);
    const PasteFilter::Outcome outcome = filter.Take(marks.Mark(decoded), KeyRead::kField);
    for (char c : outcome.key) typed.keys += std::to_string(Code(c)) + " ";
    typed.beeps += outcome.beep ? 1 : 0;
    at += decoded.length;
  }
  return typed;
}

std::string CodesOf(const std::string& keys) {
  std::string out;
  for (char c : keys) out += std::to_string(Code(c)) + " ";
  return out;
}

TEST(PasteMarks, AFieldIsTypedAPasteUpToItsFirstControlKey) {
  const std::string start = "\x1b[200~";
  const std::string end = "\x1b[201~";
  struct Case {
    std::string bytes;
    std::string keys;  // the characters given, in code page 437
    int beeps;
  };
  const std::vector<Case> cases = {
      // The line end neither submits the field nor lets MORE answer what follows.
      {start + "Name\nMORE" + end, "Name", 1},
      {start + "Name\r\nMORE\r\n" + end, "Name", 1},
      {start + "ab" + end + "cd\r", "abcd\r", 0},  // keys typed after the paste are keys
      {start + "\xc3\xa9t\xc3\xa9\tx" + end, "\x82t\x82", 1},
      {start + "\x1b[Ay" + end, "", 1},                              // a cursor key in a paste
      {start + "\x1b" + "ab" + end, "", 1},                          // so is an escape
      {start + "x" + end + start + "y\rz" + end + "\r", "xy\r", 1},  // each paste afresh
      {start + end, "", 0},
      {"a\rb\x1b", "a\rb\x1b", 0},  // no paste: every key counts
  };
  for (const Case& c : cases) {
    const Typed typed = TypedFrom(c.bytes);
    EXPECT_EQ(typed.keys, CodesOf(c.keys)) << c.keys;
    EXPECT_EQ(typed.beeps, c.beeps) << c.keys;
  }
}

}  // namespace
}  // namespace kestovar
