#pragma once

#include <map>
#include <string>
#include <vector>

namespace kestovar::testing {

// The rows of an RFC 4180 text, each a map from the header's names to the fields; quoted
// fields may hold commas, quotes and line ends.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text);

}  // namespace kestovar::testing
