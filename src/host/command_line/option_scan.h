#pragma once

#include <getopt.h>

#include <functional>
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

// Reads a command line with getopt_long: take(code, value) is given each option and returns
// an error line or "". arguments[0] is the command's name; longOptions ends with a zero entry.
OptionScan ScanOptions(const std::vector<std::string>& arguments, const char* shortOptions,
                       const option* longOptions,
                       const std::function<std::string(int code, std::string_view value)>& take);

// A value as the error lines show it: between single quotes.
std::string Quoted(std::string_view text);

// The whole text as a number in the given base, or nothing.
std::optional<int> WholeNumber(std::string_view text, int base = 10);

// The value of --look into the drawing options; "" or the line naming the bad value. Every
// command that draws labels reads it alike.
std::string TakeLookOption(std::string_view name, drawing::DrawingOptions& drawing);

}  // namespace kestovar
