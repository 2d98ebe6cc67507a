#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace kestovar {

// The width of the label name field, and so of every label name.
inline constexpr int kLabelNameWidth = 21;

// Why a text cannot be typed into the label name field; empty when it can.
std::string TypedLabelNameProblem(std::string_view typed);

// What the field holds once the text is typed into it: the text, blanks to the field's end,
// and an underscore as code 0, as the field gives it back.
Text TypedLabelName(std::string_view typed);

// A heading taken from a name (code page 437), cut or padded to the field's width.
Text LabelNameFrom(const Text& name);

}  // namespace kestovar
