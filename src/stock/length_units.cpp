#include "stock/length_units.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kestovar::stock {

std::optional<double> InchesOf(std::string_view length) {
  constexpr std::array<std::pair<std::string_view, double>, 6> kUnits = {{
      {"", 1.0 / 72},
      {"pt", 1.0 / 72},
      {"in", 1.0},
      {"mm", 1 / 25.4},
      {"cm", 1 / 2.54},
      {"pc", 12.0 / 72},
  }};
  while (!length.empty() && length.front() == ' ') length.remove_prefix(1);
  while (!length.empty() && length.back() == ' ') length.remove_suffix(1);
  double number = 0;
  const char* end = length.data() + length.size();
  const auto [stop, problem] = std::from_chars(length.data(), end, number);
  if (length.empty() || problem != std::errc() || !std::isfinite(number)) return std::nullopt;
  std::string_view unit(stop, static_cast<std::size_t>(end - stop));
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  for (const auto& [name, inches] : kUnits) {
    if (unit == name) return number * inches;
  }
  return std::nullopt;
}

}  // namespace kestovar::stock
