/*
 * Checks typed label names and shapes names from any source to the field's width; LabelNameFrom
 * refuses nothing.
 */
#include "batch/label_name.h"

#include <algorithm>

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
  // Past the loop each character is one byte, so size() counts characters.
  if (typed.size() > kLabelNameWidth) {
    return "the label name field holds at most " + std::to_string(kLabelNameWidth) + " characters";
  }
  return "";
}

// "A_B" becomes A, code 0, B and 18 blanks.
Text LabelNameFrom(const Text& name) {
  Text field = name.substr(0, kLabelNameWidth);
  std::replace(field.begin(), field.end(), '_', '\0');
  field.resize(kLabelNameWidth, ' ');
  return field;
}

}  // namespace kestovar
