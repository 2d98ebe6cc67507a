#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_options.h"

namespace kestovar {

struct OptionScan {
  std::vector<std::string> operands;  // the arguments that are no options, in order
  std::string error;                  // one line naming the bad option; empty when all were good
};

// A value as the error lines show it: between single quotes.
std::string Quoted(std::string_view text);

// The whole text as a number in the given base, or nothing.
std::optional<int> WholeNumber(std::string_view text, int base = 10);

// The value of --look into the drawing options; "" or the line naming the bad value. Every
// command that draws labels reads it alike.
std::string TakeLookOption(std::string_view name, drawing::DrawingOptions& drawing);

}  // namespace kestovar
