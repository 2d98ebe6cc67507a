/*
 * Works out how many bytes belong to an escape command, so that the interpreter can pass over the
 * whole of it. ShapeOf gives the parameters and the kind of data from the command byte alone;
 * NeedsMoreParameters and DataLength then refine that from the parameter values received.
 */
#include "escp/command_shapes.h"

#include <string_view>

namespace kestovar::escp {
namespace {

constexpr std::string_view kNoParameter = "012456789<=>@EFGHMOPTg#";
constexpr std::string_view kOneParameter = "!-/3%ACIJNQRSUWaijklmpqrstwx +";
constexpr std::string_view kTwoParameters = "$\\ce?f";
constexpr std::string_view kThreeParameters = ":X";

bool In(std::string_view set, std::uint8_t command) {
  // A zero command byte is not found, as a string_view of a literal leaves out its closing zero.
  return set.find(static_cast<char>(command)) != std::string_view::npos;
}

int BytesPerColumn(std::uint8_t mode) {
  // Tested first, because these modes would also pass the next test.
  if (mode >= 71 && mode <= 73) return 6;
  if (mode >= 32) return 3;
  return 1;
}

}  // namespace

CommandShape ShapeOf(std::uint8_t command) {
  using Data = CommandShape::Data;
  if (In(kNoParameter, command)) return {0};
  if (In(kOneParameter, command)) return {1};
  if (In(kTwoParameters, command)) return {2};
  if (In(kThreeParameters, command)) return {3};
  switch (command) {
    case 'K':  // bit-image graphics of the four densities
    case 'L':
    case 'Y':
    case 'Z':
      return {2, Data::kColumns};
    case '*':  // bit-image graphics: mode, columns
    case '^':  // 9-pin graphics: mode, columns, two bytes a column
      return {3, Data::kColumns};
    case '(':  // extended commands: a letter, then a counted block
      return {3, Data::kCounted};
    case 'D':  // tab stops
    case 'B':
      return {0, Data::kUntilNul};
    case 'b':  // vertical tab stops of a channel
      return {1, Data::kUntilNul};
    default:
      return {0, Data::kNone, false};
  }
}

bool NeedsMoreParameters(std::uint8_t command, const std::array<std::uint8_t, 3>& parameters,
                         int count) {
  // The count limits this to the first parameter, so the shape grows once.
  return command == 'C' && count == 1 && parameters[0] == 0;
}

std::int64_t DataLength(std::uint8_t command, const std::array<std::uint8_t, 3>& parameters) {
  const CommandShape shape = ShapeOf(command);
  const int last = shape.parameters - 1;
  // Low byte first, and it needs a shape of at least two parameters. ESC * 33 44 1 has 44 + 256 =
  // 300 columns of 3 bytes, 900 in all.
  const std::int64_t count = parameters[last - 1] + 256 * parameters[last];
  if (shape.data == CommandShape::Data::kCounted) return count;
  if (command == '*') return count * BytesPerColumn(parameters[0]);
  if (command == '^') return count * 2;
  return count;
}

}  // namespace kestovar::escp
