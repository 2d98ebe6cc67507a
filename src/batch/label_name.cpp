#include "batch/label_name.h"

#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"

namespace kestovar {
namespace {

constexpr int kFirstTyped = 32;
constexpr int kLastTyped = 126;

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
  const auto code = [](char32_t character) {
    const std::optional<int> code = character >= kFirstTyped ? Cp437Code(character) : std::nullopt;
    return code ? Char(*code) : '?';
  };
  Text converted;
  if (const std::optional<std::u32string> characters = DecodeUtf8(text)) {
    for (char32_t character : *characters) converted.push_back(code(character));
  } else {
    // Not UTF-8 at all: only its ASCII characters can be trusted.
    for (char byte : text) converted.push_back(Code(byte) < 0x80 ? code(Code(byte)) : '?');
  }
  return converted;
}

}  // namespace kestovar
