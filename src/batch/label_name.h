#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace kestovar {

// The width of the label name field, and so of every label name.
inline constexpr int kLabelNameWidth = 21;

// Why a text cannot be typed into the label name field; empty when it can.
std::string TypedLabelNameProblem(std::string_view typed);

// The one rule of every heading, typed, a volume label or a file name (code page 437): what
// the label name field gives back once the name is typed into it: cut or padded with blanks
// to the field's width, and an underscore as code 0, which prints nothing.
Text LabelNameFrom(const Text& name);

}  // namespace kestovar
