#include "batch/version_order.h"

#include <cctype>

namespace kestovar {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A character's weight outside a run of digits: '~' lowest, then the end of the part,
// letters, and every other character after them.
int Weight(char c) {
  if (c == '~') return -1;
  if (IsAlpha(c)) return static_cast<unsigned char>(c);
  return static_cast<unsigned char>(c) + 256;
}

// The name without its extensions: a run of ".x..." at its end, each starting with a letter
// or '~' and holding letters, digits and '~'.
std::string_view WithoutSuffix(std::string_view name) {
  std::size_t end = name.size();
  std::size_t cut = name.size();
  for (std::size_t at = name.size(); at-- > 0;) {
    const char c = name[at];
    if (c == '.' && at + 1 < end && (IsAlpha(name[at + 1]) || name[at + 1] == '~')) {
      cut = at;
      end = at;
    } else if (!(IsAlpha(c) || IsDigit(c) || c == '~')) {
      break;
    }
  }
  return name.substr(0, cut);
}

// Parts of non-digits and of digits, in turn: <0, 0 or >0.
int CompareParts(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() || j < b.size()) {
    while ((i < a.size() && !IsDigit(a[i])) || (j < b.size() && !IsDigit(b[j]))) {
      const int wa = i < a.size() && !IsDigit(a[i]) ? Weight(a[i]) : 0;
      const int wb = j < b.size() && !IsDigit(b[j]) ? Weight(b[j]) : 0;
      if (wa != wb) return wa - wb;
      ++i;
      ++j;
    }
    while (i < a.size() && a[i] == '0') ++i;
    while (j < b.size() && b[j] == '0') ++j;
    int first = 0;  // the first difference between digits of the same place
    while (i < a.size() && IsDigit(a[i]) && j < b.size() && IsDigit(b[j])) {
      if (first == 0) first = a[i] - b[j];
      ++i;
      ++j;
    }
    if (i < a.size() && IsDigit(a[i])) return 1;  // more digits: the larger number
    if (j < b.size() && IsDigit(b[j])) return -1;
    if (first != 0) return first;
  }
  return 0;
}

}  // namespace

bool VersionLess(std::string_view a, std::string_view b) {
  if (a == b) return false;
  const int parts = CompareParts(WithoutSuffix(a), WithoutSuffix(b));
  if (parts != 0) return parts < 0;
  const int whole = CompareParts(a, b);
  // Equal as versions ("a01", "a1"): as bytes, so that the order is total.
  return whole != 0 ? whole < 0 : a < b;
}

}  // namespace kestovar
