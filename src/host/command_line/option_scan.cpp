/*
 * Turns option values into numbers or settings, with an empty string for a value taken.
 */
#include "host/command_line/option_scan.h"

#include <charconv>

namespace kestovar {
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::optional<int> WholeNumber(std::string_view text, int base) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, value, base);
  // A number must reach the end of the text: "12a", " 12" and "+12" give nothing, as does one
  // beyond int.
  if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string TakeLookOption(std::string_view name, drawing::DrawingOptions& drawing) {
  if (const auto look = drawing::FindLook(name)) {
    drawing.look = *look;
    return "";
  }
  return "--look " + Quoted(name) + ": the look must be font or dots";
}

}  // namespace kestovar
