#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestovar::stock {

// A template's name as the lists show it and users type it: "avery-5196" for Avery's 5196,
// "hama-50465", blanks turned into dashes.
std::string StockName(std::string_view brand, std::string_view part);
// What two names that stand for the same stock share: only letters and digits, in lower case,
// so that "Avery 5196", "avery-5196" and "AVERY5196" are one name.
std::string NameKey(std::string_view name);
// The `count` names nearest to `name`, the nearest first.
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& names,
                                      std::size_t count);

}  // namespace kestovar::stock
