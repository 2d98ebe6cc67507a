#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "host/command_line/option_table.h"

// The options of a command as its own table holds them and as the other places name them, in
// one form ("--output", "-o"), so that each place is compared with the table.
namespace kestovar::testing {

using OptionNames = std::set<std::string>;

// Every long and short name the table gives.
OptionNames TableOptions(std::span<const OptionHelp> table);

// The options that head the entries (.TP) of the OPTIONS section of man/<page>.
OptionNames ManualOptions(std::string_view page);

}  // namespace kestovar::testing
