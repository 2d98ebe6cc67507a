#include "batch/label_name.h"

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

}  // namespace kestovar
