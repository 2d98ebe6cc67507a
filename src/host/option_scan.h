#pragma once

#include <getopt.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace kestovar
