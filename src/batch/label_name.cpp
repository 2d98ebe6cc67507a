#include "batch/label_name.h"

#include <cstdint>

#include "host/cp437.h"

namespace kestovar {
namespace {

constexpr int kFirstTyped = 32;
constexpr int kLastTyped = 126;

// The next UTF-8 character of text, taken off its front; nullopt for a malformed one, of which
// one byte is taken.
std::optional<char32_t> TakeUtf8Character(std::string_view& text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4 || length > text.size())) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  char32_t character = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return std::nullopt;
    }
    character = (character << 6) | (byte(i) & 0x3F);
  }
  text.remove_prefix(length);
  return character;
}

}  // namespace

std::string TypedLabelNameProblem(std::string_view typed) {
  for (char c : typed) {
    if (Code(c) < kFirstTyped || Code(c) > kLastTyped) {
      return "only printable ASCII characters can be typed into the label name field";
    }
  }
  if (typed.size() > kLabelNameWidth) {
    return "the label name field holds at most " + std::to_string(kLabelNameWidth) + " characters";
  }
  return "";
}

Text TypedLabelName(std::string_view typed) {
  Text field;
  for (char c : typed) field.push_back(c == '_' ? '\0' : c);
  field.resize(kLabelNameWidth, ' ');
  return field;
}

Text LabelNameFrom(const Text& name) {
  Text field = name.substr(0, kLabelNameWidth);
  field.resize(kLabelNameWidth, ' ');
  return field;
}

Text Cp437FromUtf8(std::string_view text) {
  Text converted;
  while (!text.empty()) {
    const std::optional<char32_t> character = TakeUtf8Character(text);
    const std::optional<int> code =
        character && *character >= kFirstTyped ? Cp437Code(*character) : std::nullopt;
    converted.push_back(code ? Char(*code) : '?');
  }
  return converted;
}

}  // namespace kestovar
