#include "host/terminal/key_decoding.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"
#include "platform/key_codes.h"

namespace kestovar {
namespace {

// The terminal's escape byte is also the Esc key's code.
constexpr std::uint8_t kEscape = key_code::kEscape;
constexpr int kDelete = 127;
// Longer than any key a terminal sends: something else, taken as one unknown key.
constexpr std::size_t kLongestSequence = 32;

enum class Modifier { kNone, kShift, kAlt, kCtrl, kOther };

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4.
Modifier FromParameter(int parameter) {
  switch (parameter) {
    case 0:
    case 1:
      return Modifier::kNone;
    case 2:
      return Modifier::kShift;
    case 3:
      return Modifier::kAlt;
    case 5:
      return Modifier::kCtrl;
    default:
      return Modifier::kOther;
  }
}

// F1 to F12 with a modifier. The PC counts F1 to F10 on from F1, and F11, F12 from F11.
int FunctionKeyScan(int number, Modifier modifier) {
  struct Firsts {
    int f1;
    int f11;
  };
  Firsts firsts{};
  switch (modifier) {
    case Modifier::kNone:
      firsts = {scan::kF1, scan::kF11};
      break;
    case Modifier::kShift:
      firsts = {scan::kShiftF1, scan::kShiftF11};
      break;
    case Modifier::kCtrl:
      firsts = {scan::kCtrlF1, scan::kCtrlF11};
      break;
    case Modifier::kAlt:
      firsts = {scan::kAltF1, scan::kAltF11};
      break;
    default:
      return kUnknownScanCode;
  }
  return number <= 10 ? firsts.f1 + number - 1 : firsts.f11 + number - 11;
}

enum class Pad { kHome, kUp, kPageUp, kLeft, kRight, kEnd, kDown, kPageDown, kInsert, kDelete };

// The cursor pad; Shift gives the plain keys, as on the PC.
int PadScan(Pad key, Modifier modifier) {
  struct Codes {
    int plain;
    int ctrl;
  };
  constexpr int kNo = kUnknownScanCode;
  constexpr std::array<Codes, 10> kCodes = {{
      {scan::kHome, scan::kCtrlHome},
      {scan::kUp, kNo},
      {scan::kPageUp, scan::kCtrlPageUp},
      {scan::kLeft, scan::kCtrlLeft},
      {scan::kRight, scan::kCtrlRight},
      {scan::kEnd, scan::kCtrlEnd},
      {scan::kDown, kNo},
      {scan::kPageDown, scan::kCtrlPageDown},
      {scan::kInsert, kNo},
      {scan::kDelete, kNo},
  }};
  const Codes& codes = kCodes[static_cast<int>(key)];
  switch (modifier) {
    case Modifier::kNone:
    case Modifier::kShift:
      return codes.plain;
    case Modifier::kCtrl:
      return codes.ctrl;
    default:
      return kUnknownScanCode;
  }
}

// The key of a final letter (xterm's cursor keys and F1 to F4), or nullopt.
std::optional<int> LetterKeyScan(char final, Modifier modifier) {
  switch (final) {
    case 'A':
      return PadScan(Pad::kUp, modifier);
    case 'B':
      return PadScan(Pad::kDown, modifier);
    case 'C':
      return PadScan(Pad::kRight, modifier);
    case 'D':
      return PadScan(Pad::kLeft, modifier);
    case 'H':
      return PadScan(Pad::kHome, modifier);
    case 'F':
      return PadScan(Pad::kEnd, modifier);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKeyScan(final - 'P' + 1, modifier);
    // rxvt's Ctrl with the arrows.
    case 'a':
      return PadScan(Pad::kUp, Modifier::kCtrl);
    case 'b':
      return PadScan(Pad::kDown, Modifier::kCtrl);
    case 'c':
      return PadScan(Pad::kRight, Modifier::kCtrl);
    case 'd':
      return PadScan(Pad::kLeft, Modifier::kCtrl);
    default:
      return std::nullopt;
  }
}

// The key of "ESC [ number ~" (VT220 style), or nullopt.
std::optional<int> NumberKeyScan(int number, Modifier modifier) {
  switch (number) {
    case 1:
    case 7:
      return PadScan(Pad::kHome, modifier);
    case 2:
      return PadScan(Pad::kInsert, modifier);
    case 3:
      return PadScan(Pad::kDelete, modifier);
    case 4:
    case 8:
      return PadScan(Pad::kEnd, modifier);
    case 5:
      return PadScan(Pad::kPageUp, modifier);
    case 6:
      return PadScan(Pad::kPageDown, modifier);
    default:
      break;
  }
  if (number >= 11 && number <= 15) return FunctionKeyScan(number - 10, modifier);
  if (number >= 17 && number <= 21) return FunctionKeyScan(number - 11, modifier);
  if (number == 23 || number == 24) return FunctionKeyScan(number - 12, modifier);
  return std::nullopt;
}

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values(1, 0);
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9' && values.back() < 1000) {
      values.back() = values.back() * 10 + (c - '0');
    } else {
      return {};  // private markers and sub-parameters: nothing a key sends here
    }
  }
  return values;
}

// A whole control sequence that is a key: the text between the introducer and the final byte.
int SequenceScan(char introducer, std::string_view parameters, char final) {
  const std::vector<int> values = Parameters(parameters);
  if (values.empty()) return kUnknownScanCode;
  if (introducer == '[' && final == 'Z') {
    return values.size() == 1 ? scan::kShiftTab : kUnknownScanCode;
  }
  // rxvt marks Ctrl with '^' in place of '~'.
  if (final == '~' || final == '^') {
    if (values.size() > 2) return kUnknownScanCode;
    Modifier modifier = values.size() == 2 ? FromParameter(values[1]) : Modifier::kNone;
    if (final == '^') modifier = values.size() == 1 ? Modifier::kCtrl : Modifier::kOther;
    return NumberKeyScan(values[0], modifier).value_or(kUnknownScanCode);
  }
  // "ESC [ 1 ; 5 D" in xterm, "ESC O 5 D" in some older terminals.
  int modifierParameter = values.size() == 2 ? values[1] : values[0];
  if (values.size() > 2 || (values.size() == 2 && values[0] != 1)) return kUnknownScanCode;
  return LetterKeyScan(final, FromParameter(modifierParameter)).value_or(kUnknownScanCode);
}

// A mouse report in the SGR form ("ESC [ < b ; x ; y M", m on release) or the urxvt form
// ("ESC [ b ; x ; y M"); the X10 form is found by its bytes, which follow "ESC [ M".
bool IsMouseReport(std::string_view parameters, char final) {
  if (parameters.starts_with('<')) {
    return (final == 'M' || final == 'm') && Parameters(parameters.substr(1)).size() == 3;
  }
  return final == 'M' && Parameters(parameters).size() == 3;
}

DecodedKey WholeSequence(char introducer, std::string_view parameters, char final,
                         std::size_t length) {
  if (introducer == '[' && IsMouseReport(parameters, final)) return {"", length};
  if (introducer == '[' && final == '~' && parameters == "200") {
    return {"", length, PasteMark::kStart};
  }
  if (introducer == '[' && final == '~' && parameters == "201")
    return {"", length, PasteMark::kEnd};
  return {ExtendedKey(SequenceScan(introducer, parameters, final)), length};
}

// The Alt key with a printable character.
int AltScan(std::uint8_t character) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int kFirstScan[] = {scan::kAltQ, scan::kAltA, scan::kAltZ};
  const char upper =
      static_cast<char>(character >= 'a' && character <= 'z' ? character - 32 : character);
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = kRows[row].find(upper);
    if (at != std::string_view::npos) return kFirstScan[row] + static_cast<int>(at);
  }
  if (character >= '1' && character <= '9') return scan::kAlt1 + (character - '1');
  if (character == '0') return scan::kAlt0;
  if (character == '-') return scan::kAltMinus;
  if (character == '=') return scan::kAltEquals;
  return kUnknownScanCode;
}

Text FromCharacter(char32_t character) {
  // Terminals send 127 or 8 for Backspace and 10 or 13 for Enter; the PC keyboard sends one.
  if (character == kDelete) return Text(1, Char(key_code::kBackspace));
  if (character == '\n') return Text(1, Char(key_code::kEnter));
  // Code 0 alone would read as the start of an extended key.
  if (character == 0) return "";
  if (character < 32) return Text(1, Char(static_cast<int>(character)));
  if (const std::optional<int> code = Cp437Code(character)) return Text(1, Char(*code));
  return "";
}

DecodedKey DecodeCharacter(std::span<const std::uint8_t> bytes, bool moreMayCome) {
  const std::size_t length = Utf8SequenceLength(bytes[0]);
  if (length == 0) return {"", 1};
  if (bytes.size() < length) return moreMayCome ? DecodedKey{"", 0} : DecodedKey{"", 1};
  const std::optional<std::u32string> character =
      DecodeUtf8({reinterpret_cast<const char*>(bytes.data()), length});
  if (!character) return {"", 1};
  return {FromCharacter(character->front()), length};
}

// bytes begin with ESC and the introducer '[' or 'O'.
DecodedKey DecodeSequence(std::span<const std::uint8_t> bytes, bool moreMayCome) {
  const char introducer = static_cast<char>(bytes[1]);
  std::size_t end = 2;
  // The Linux console's F1 to F5: ESC [ [ A to E.
  if (introducer == '[' && bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() == 3) {
      return moreMayCome ? DecodedKey{"", 0} : DecodedKey{ExtendedKey(kUnknownScanCode), 3};
    }
    const std::uint8_t letter = bytes[3];
    const int scan = letter >= 'A' && letter <= 'E' ? scan::kF1 + (letter - 'A') : kUnknownScanCode;
    return {ExtendedKey(scan), 4};
  }
  // An X10 mouse report: the button and the column and row, each a byte of 32 and more.
  if (introducer == '[' && bytes.size() > 2 && bytes[2] == 'M') {
    constexpr std::size_t kReportLength = 6;
    if (bytes.size() < kReportLength && moreMayCome) return {"", 0};
    return {"", std::min(bytes.size(), kReportLength)};
  }
  while (end < bytes.size() && end < kLongestSequence) {
    const std::uint8_t byte = bytes[end];
    if (byte >= 0x40 && byte <= 0x7E) {
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + 2, end - 2);
      return WholeSequence(introducer, text, static_cast<char>(byte), end + 1);
    }
    // Anything but parameters and intermediates cuts the sequence short.
    if (byte < 0x20 || byte > 0x3F) return {ExtendedKey(kUnknownScanCode), end};
    ++end;
  }
  if (end < kLongestSequence && moreMayCome) return {"", 0};
  return {ExtendedKey(kUnknownScanCode), end};
}

DecodedKey DecodeEscape(std::span<const std::uint8_t> bytes, bool moreMayCome) {
  if (bytes.size() == 1) {
    return moreMayCome ? DecodedKey{"", 0} : DecodedKey{Text(1, Char(kEscape)), 1};
  }
  const std::uint8_t next = bytes[1];
  // Escape pressed twice: the first one is a key of its own.
  if (next == kEscape) return {Text(1, Char(kEscape)), 1};
  if ((next == '[' || next == 'O') && (bytes.size() > 2 || moreMayCome)) {
    return DecodeSequence(bytes, moreMayCome);
  }
  if (next >= 0x20 && next <= 0x7E) return {ExtendedKey(AltScan(next)), 2};
  // Alt with a control key or a character beyond ASCII: a key the PC has no code for.
  DecodedKey character = DecodeCharacter(bytes.subspan(1), moreMayCome);
  if (character.length == 0) return character;
  return {ExtendedKey(kUnknownScanCode), 1 + character.length};
}

}  // namespace

DecodedKey DecodeKey(std::span<const std::uint8_t> bytes, bool moreMayCome) {
  if (bytes.empty()) return {"", 0};
  if (bytes[0] == kEscape) return DecodeEscape(bytes, moreMayCome);
  return DecodeCharacter(bytes, moreMayCome);
}

}  // namespace kestovar
