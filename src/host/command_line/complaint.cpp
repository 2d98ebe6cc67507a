/*
 * Cleans a message one UTF-8 sequence at a time, copying what may be shown and putting '?' for the
 * rest, then writes it as one line. The command's name goes out as given; only the message is
 * cleaned.
 */
#include "host/command_line/complaint.h"

#include <iostream>
#include <optional>
#include <ostream>

#include "host/codepage/utf8.h"

namespace kestovar {
namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;  // the C1 controls end here; a terminal may obey them

bool IsControl(char32_t character) {
  return character < U' ' || (character >= kDelete && character <= kLastC1);
}

}  // namespace

std::string Shown(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[0]));
    // The length is compared with what is left first, since substr would quietly shorten a
    // sequence cut off at the end.
    const std::optional<std::u32string> character =
        length == 0 || length > text.size() ? std::nullopt : DecodeUtf8(text.substr(0, length));
    if (!character || IsControl((*character)[0])) {
      shown.push_back('?');
      // A control character goes whole, so C2 85 gives one '?'. A malformed sequence loses only
      // its first byte, so a good character right behind it still shows.
      text.remove_prefix(character ? length : 1);
    } else {
      shown.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return shown;
}

void Complain(std::string_view command, std::string_view message) {
  Complain(std::cerr, command, message);
}

void Complain(std::ostream& errors, std::string_view command, std::string_view message) {
  errors << command << ": " << Shown(message) << "\n";
}

}  // namespace kestovar
