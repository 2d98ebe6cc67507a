/*
 * Turns the text of a length into inches: blanks are trimmed from both ends, a number is read from
 * the front, and whatever follows it must match a unit of the table exactly. So "210mm" gives 210
 * / 25.4, about 8.27, while "210 MM" gives nothing, since case counts.
 */
#include "stock/length_units.h"

#include <array>
#include <cctype>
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
  auto [stop, problem] = std::from_chars(length.data(), end, number);
  // The library's own files hold an empty length and a unit without a number ("in"), which
  // the library reads as nothing.
  if (problem == std::errc::invalid_argument &&
      (length.empty() || std::isalpha(static_cast<unsigned char>(length[0])) != 0)) {
    stop = length.data();
    problem = std::errc();
  }
  // The parser also takes "inf" and "nan" as numbers, so both are turned away here; no factor
  // exceeds 1, so the product below stays finite.
  if (problem != std::errc() || !std::isfinite(number)) return std::nullopt;
  std::string_view unit(stop, static_cast<std::size_t>(end - stop));
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  for (const auto& [name, inches] : kUnits) {
    if (unit == name) return number * inches;
  }
  return std::nullopt;
}

}  // namespace kestovar::stock
