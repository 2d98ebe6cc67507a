/*
 * Reads a number from the front of a text and stops at the first character that does not fit:
 * "-2.5x" gives -3, "1 2" gives 12.
 */
#include "ui/numeric_value.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kestovar {

int NumericValue(const Text& text) {
  Text compact;
  for (char c : text) {
    if (c != ' ') compact.push_back(c);
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) {
    negative = compact[i] == '-';
    ++i;
  }
  double value = 0;
  while (i < compact.size() && std::isdigit(Code(compact[i]))) {
    // The cap keeps a long run of digits finite; it lies far above the final range, so "40000"
    // still ends as 32767.
    value = std::min(value * 10 + (compact[i++] - '0'), 1e9);
  }
  if (i < compact.size() && compact[i] == '.') {
    double scale = 0.1;
    for (++i; i < compact.size() && std::isdigit(Code(compact[i])); ++i, scale /= 10) {
      value += (compact[i] - '0') * scale;
    }
  }
  const double rounded = std::floor(value + 0.5);  // half away from zero, sign applied below
  const double signedValue = negative ? -rounded : rounded;
  return static_cast<int>(std::clamp(signedValue, -32768.0, 32767.0));
}

}  // namespace kestovar
