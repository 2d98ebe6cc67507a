#include "stock/stock_names.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <utility>

namespace kestovar::stock {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The edits that turn one key into the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string StockName(std::string_view brand, std::string_view part) {
  std::string name;
  for (const char c : std::string(brand) + " " + std::string(part)) {
    const char shown = c == ' ' ? '-' : Lower(c);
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
  std::vector<std::pair<std::size_t, std::string>> ranked;
  ranked.reserve(names.size());
  for (const std::string& candidate : names) {
    // A name that holds the whole of what was typed ("5196") is as near as can be.
    const std::string other = NameKey(candidate);
    const std::size_t distance = !key.empty() && other.find(key) != std::string::npos
                                     ? other.size() - key.size()
                                     : EditDistance(key, other) + key.size();
    ranked.emplace_back(distance, candidate);
  }
  const std::size_t kept = std::min(count, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                    ranked.end());
  std::vector<std::string> nearest;
  for (std::size_t i = 0; i < kept; ++i) nearest.push_back(std::move(ranked[i].second));
  return nearest;
}

}  // namespace kestovar::stock
