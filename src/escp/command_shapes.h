#pragma once

#include <array>
#include <cstdint>

namespace kestovar::escp {

// How many bytes follow an ESC command, so that one this interpreter does not draw is skipped
// whole instead of printing its parameters as text.
struct CommandShape {
  enum class Data : std::uint8_t {
    kNone,
    kCounted,   // a byte count follows in the last two parameters (low, high)
    kColumns,   // a column count in the last two parameters, times the mode's bytes a column
    kUntilNul,  // a list ended by a zero byte
  };
  int parameters = 0;
  Data data = Data::kNone;
  bool known = true;  // false: an unknown command, only its ESC and command byte are skipped
};

CommandShape ShapeOf(std::uint8_t command);

// ESC C 0 n sets the page length in inches: one parameter more than ESC C n.
bool NeedsMoreParameters(std::uint8_t command, const std::array<std::uint8_t, 3>& parameters,
                         int count);

// The data bytes after the parameters, for the shapes with data.
std::int64_t DataLength(std::uint8_t command, const std::array<std::uint8_t, 3>& parameters);

// Lists ended by a zero byte are short (tab stops); a longer one ends here anyway.
inline constexpr int kLongestList = 64;

}  // namespace kestovar::escp
