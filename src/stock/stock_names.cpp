/*
 * Makes the names of stocks and compares them. Exact matching goes by NameKey, which forgets case
 * and punctuation; NearestNames ranks names by the edit distance between such keys, so dashes and
 * blanks never count as typing slips.
 */
#include "stock/stock_names.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace kestovar::stock {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The edits (a letter changed, added, left out, or two swapped) that turn `typed` into `name`,
// or, with `within`, into the part of `name` nearest to it: "5196" lies within "avery5196".
std::size_t EditDistance(std::string_view typed, std::string_view name, bool within) {
  const std::size_t rows = typed.size() + 1;
  const std::size_t columns = name.size() + 1;
  // In this table at(i, j) is the fewest edits from the first i letters typed to the first j of
  // the name. A cell builds on cells above it and to its left, so the rows are filled in order.
  std::vector<std::size_t> d(rows * columns);
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i < rows; ++i) at(i, 0) = i;
  // A first row of zeros lets the match begin anywhere in the name for free, and the minimum over
  // the last row lets it end anywhere. "5169" is thus 1 edit from "avery5196" within, but 6 from
  // the whole.
  for (std::size_t j = 0; j < columns; ++j) at(0, j) = within ? 0 : j;
  for (std::size_t i = 1; i < rows; ++i) {
    for (std::size_t j = 1; j < columns; ++j) {
      const std::size_t change = typed[i - 1] == name[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
      if (i > 1 && j > 1 && typed[i - 1] == name[j - 2] && typed[i - 2] == name[j - 1]) {
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
      }
    }
  }
  if (!within) return at(rows - 1, columns - 1);
  std::size_t nearest = at(rows - 1, 0);
  for (std::size_t j = 1; j < columns; ++j) nearest = std::min(nearest, at(rows - 1, j));
  return nearest;
}

}  // namespace

std::string StockName(std::string_view brand, std::string_view part) {
  std::string name;
  for (const char c : std::string(brand) + " " + std::string(part)) {
    const char shown = c == ' ' ? '-' : Lower(c);
    // A dash is never first or doubled, so an empty brand leaves just the part.
    if (shown == '-' && (name.empty() || name.back() == '-')) continue;
    name += shown;
  }
  return name;
}

std::string NameKey(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) key += Lower(c);
  }
  return key;
}

std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& names,
                                      std::size_t count) {
  const std::string key = NameKey(name);
  // Nearest within the name first, so that a part typed alone finds its maker's name.
  std::vector<std::tuple<std::size_t, std::size_t, std::string>> ranked;
  ranked.reserve(names.size());
  for (const std::string& candidate : names) {
    const std::string other = NameKey(candidate);
    // Tuples compare in order: distance within, then whole distance, then the name itself, so ties
    // come out by name.
    ranked.emplace_back(EditDistance(key, other, true), EditDistance(key, other, false), candidate);
  }
  const std::size_t kept = std::min(count, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                    ranked.end());
  std::vector<std::string> nearest;
  for (std::size_t i = 0; i < kept; ++i) nearest.push_back(std::move(std::get<2>(ranked[i])));
  return nearest;
}

}  // namespace kestovar::stock
