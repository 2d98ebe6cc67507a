#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestovar {

// The widest line of a --help text: that of the smallest terminal the programs run in.
inline constexpr std::size_t kHelpWidth = 80;

// One option of a --help text, ending in a newline: the option from the third column, its text
// from textColumn on (counted from 0), wrapped at blanks within kHelpWidth. An option as wide
// as the space before the text stands on a line of its own.
std::string HelpEntry(std::string_view option, std::string_view text, std::size_t textColumn);

// The sheet layouts in a sentence: "strip (default: PAPER), letter-2x10 (PAPER) or ...".
std::string SheetChoices();

}  // namespace kestovar
