#include "host/terminal/key_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestovar {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Codes(const Text& key) {
  std::string out;
  for (char c : key) out += std::to_string(Code(c)) + " ";
  return out;
}

std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes)
    out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c);
  return out;
}

// The whole of bytes as one key, with nothing more to come.
DecodedKey Whole(const std::string& bytes) { return DecodeKey(Bytes(bytes), false); }

const Text kUnknown = ExtendedKey(kUnknownScanCode);

// The bytes as tmux sends them (TERM inside: tmux-256color or xterm), and the PC key.
TEST(KeyDecoding, SequencesAsATable) {
  struct Case {
    std::string bytes;
    Text key;
  };
  const std::vector<Case> cases = {
      {"\x1bOP", ExtendedKey(59)},
      {"\x1b[21~", ExtendedKey(68)},  // F1, F10
      {"\x1b[23~", ExtendedKey(133)},
      {"\x1b[24~", ExtendedKey(134)},  // F11, F12
      {"\x1b[A", ExtendedKey(72)},
      {"\x1bOA", ExtendedKey(72)},  // Up, both modes
      {"\x1b[B", ExtendedKey(80)},
      {"\x1b[D", ExtendedKey(75)},
      {"\x1b[C", ExtendedKey(77)},
      {"\x1b[H", ExtendedKey(71)},
      {"\x1b[F", ExtendedKey(79)},
      {"\x1b[1~", ExtendedKey(71)},
      {"\x1b[4~", ExtendedKey(79)},
      {"\x1b[5~", ExtendedKey(73)},
      {"\x1b[6~", ExtendedKey(81)},
      {"\x1b[2~", ExtendedKey(82)},
      {"\x1b[3~", ExtendedKey(83)},
      {"\x1b[Z", ExtendedKey(15)},  // Shift+Tab
      {"\x1bx", ExtendedKey(45)},
      {"\x1bX", ExtendedKey(45)},  // Alt+X
      {"\x1bq", ExtendedKey(16)},
      {"\x1bm", ExtendedKey(50)},
      {"\x1b"
       "1",
       ExtendedKey(120)},
      {"\x1b"
       "0",
       ExtendedKey(129)},  // Alt+1, Alt+0
      {"\x1b-", ExtendedKey(130)},
      {"\x1b=", ExtendedKey(131)},
      {"\x1b[1;2P", ExtendedKey(84)},
      {"\x1b[1;2S", ExtendedKey(87)},  // Shift+F1, F4
      {"\x1b[15;2~", ExtendedKey(88)},
      {"\x1b[23;2~", ExtendedKey(135)},
      {"\x1b[15;5~", ExtendedKey(98)},
      {"\x1b[24;5~", ExtendedKey(138)},  // Ctrl+F5, F12
      {"\x1b[21;3~", ExtendedKey(113)},
      {"\x1b[1;3P", ExtendedKey(104)},  // Alt+F10, F1
      {"\x1b[23;3~", ExtendedKey(139)},
      {"\x1b[1;5D", ExtendedKey(115)},  // Ctrl+Left
      {"\x1b[1;5C", ExtendedKey(116)},
      {"\x1b[1;5F", ExtendedKey(117)},  // Ctrl+End
      {"\x1b[1;5H", ExtendedKey(119)},
      {"\x1b[5;5~", ExtendedKey(132)},  // Ctrl+Home, PgUp
      {"\x1b[6;5~", ExtendedKey(118)},
      {"\x1b[1;2A", ExtendedKey(72)},  // Shift+Up
      {"\x1bOd", ExtendedKey(115)},
      {"\x1b[5^", ExtendedKey(132)},  // rxvt
      {"\x1b[[A", ExtendedKey(59)},
      {"\x1b[[E", ExtendedKey(63)},  // Linux console
      {"\x1b[1;5A", kUnknown},
      {"\x1b[1;3D", kUnknown},  // no PC code
      {"\x1b[3;5~", kUnknown},
      {"\x1b[1;6P", kUnknown},
      {"\x1b[99~", kUnknown},
      {"\x1b[?1;2c", kUnknown},  // a terminal's report
      {"\x1b;", kUnknown},       // Alt+;
      {"\x1b\x7f", kUnknown},
      {"\x1b\r", kUnknown},        // Alt+Backspace, Alt+Enter
      {"\x1b\xc3\xa9", kUnknown},  // Alt+é
  };
  for (const Case& c : cases) {
    const DecodedKey decoded = Whole(c.bytes);
    EXPECT_EQ(Codes(decoded.key), Codes(c.key)) << Shown(c.bytes);
    EXPECT_EQ(decoded.length, c.bytes.size()) << Shown(c.bytes);
  }
}

TEST(KeyDecoding, TypedCharactersBecomeTheirCodePageCodes) {
  const std::vector<std::pair<std::string, int>> keys = {
      {"a", 97},   {"Z", 90},         {"~", 126},        {" ", 32},         {"\x1b", 27},
      {"\x03", 3}, {"\t", 9},         {"\x7f", 8},       {"\x08", 8},       {"\r", 13},
      {"\n", 13},  {"\xc3\xa9", 130}, {"\xc3\x9f", 225}, {"\xc2\xbd", 171}, {"\xe2\x98\xba", 1},
  };
  for (const auto& [bytes, code] : keys) {
    const DecodedKey decoded = Whole(bytes);
    EXPECT_EQ(Codes(decoded.key), Codes(Text(1, Char(code)))) << Shown(bytes);
    EXPECT_EQ(decoded.length, bytes.size()) << Shown(bytes);
  }
}

TEST(KeyDecoding, BytesWithoutMeaningGiveNoKey) {
  for (const std::string& bytes : {std::string(1, '\0'), std::string("\xe2\x82\xac"),
                                   std::string("\xf0\x9f\x98\x80"), std::string("\xff")}) {
    const DecodedKey decoded = Whole(bytes);
    EXPECT_EQ(decoded.key, "") << Shown(bytes);
    EXPECT_GE(decoded.length, 1u) << Shown(bytes);
  }
}

// A terminal left in a mouse mode by another program reports clicks, and a terminal asked for
// bracketed paste marks pasted text: none of them is a key, and none of their bytes is typed.
TEST(KeyDecoding, MouseReportsAndPasteMarksAreNoKeys) {
  struct Case {
    std::string bytes;
    PasteMark paste;
  };
  const std::vector<Case> cases = {
      {"\x1b[M !!", PasteMark::kNone},         // X10: a press at the top-left corner
      {"\x1b[M#\xff\xf9", PasteMark::kNone},   // X10: a release far to the right
      {"\x1b[<0;12;5M", PasteMark::kNone},     // SGR: a press
      {"\x1b[<0;12;5m", PasteMark::kNone},     // SGR: its release
      {"\x1b[<64;300;99M", PasteMark::kNone},  // SGR: the wheel, beyond 223 columns
      {"\x1b[32;12;5M", PasteMark::kNone},     // urxvt
      {"\x1b[200~", PasteMark::kStart},       {"\x1b[201~", PasteMark::kEnd},
  };
  for (const Case& c : cases) {
    const DecodedKey decoded = Whole(c.bytes + "x");
    EXPECT_EQ(Codes(decoded.key), "") << Shown(c.bytes);
    EXPECT_EQ(decoded.length, c.bytes.size()) << Shown(c.bytes);
    EXPECT_EQ(decoded.paste, c.paste) << Shown(c.bytes);
  }
  // Sequences of the same shape that are keys stay keys.
  for (const std::string& bytes :
       {std::string("\x1b[1;5M"), std::string("\x1b[<0;1M"), std::string("\x1b[202~")}) {
    const DecodedKey decoded = Whole(bytes);
    EXPECT_EQ(Codes(decoded.key), Codes(kUnknown)) << Shown(bytes);
    EXPECT_EQ(decoded.paste, PasteMark::kNone) << Shown(bytes);
  }
}

// A start that more bytes may complete waits for them; with none to come it is a key.
TEST(KeyDecoding, ASequenceCutShortWaitsOrEnds) {
  struct Case {
    std::string bytes;
    Text whenNoMore;
    std::size_t length;
  };
  const std::vector<Case> cases = {
      {"\x1b", "\x1b", 1},                             // Esc alone
      {"\x1b[", kUnknown, 2},                          // Alt+[
      {"\x1bO", ExtendedKey(24), 2},                   // Alt+O
      {"\x1b[1;5", kUnknown, 5},                       // a sequence broken off
      {"\x1b[[", kUnknown, 3},       {"\xc3", "", 1},  // half a character
      {"\x1b[M #", "", 5},                             // a mouse report cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKey(Bytes(c.bytes), true).length, 0u) << Shown(c.bytes);
    const DecodedKey decoded = Whole(c.bytes);
    EXPECT_EQ(Codes(decoded.key), Codes(c.whenNoMore)) << Shown(c.bytes);
    EXPECT_EQ(decoded.length, c.length) << Shown(c.bytes);
  }
}

// Keys that arrived together are taken one at a time, each from where the last one ended.
TEST(KeyDecoding, KeysInOneReadComeOneByOne) {
  const std::vector<std::uint8_t> bytes = Bytes("\x1b\x1b[Ax\x1b[1;5\x03q");
  std::vector<std::string> keys;
  for (std::size_t at = 0; at < bytes.size();) {
    const DecodedKey decoded = DecodeKey(std::span(bytes).subspan(at), true);
    ASSERT_GT(decoded.length, 0u) << at;
    keys.push_back(Codes(decoded.key));
    at += decoded.length;
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"27 ", "0 72 ", "120 ", Codes(kUnknown), "3 ", "113 "}));
}

// Nothing a terminal sends makes a run of ordinary keys out of one long sequence.
TEST(KeyDecoding, AnEndlessSequenceIsOneUnknownKey) {
  const std::string bytes = "\x1b[" + std::string(100, '1');
  const DecodedKey decoded = DecodeKey(Bytes(bytes), true);
  EXPECT_EQ(Codes(decoded.key), Codes(kUnknown));
  EXPECT_GT(decoded.length, 2u);
}

}  // namespace
}  // namespace kestovar
