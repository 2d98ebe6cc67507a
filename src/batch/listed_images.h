#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>

namespace kestovar {

// The SHA-256 of the sectors of every image an earlier report (CSV, JSON or XML) records,
// for --skip-listed. Throws BadArguments for a report that cannot be read, and for a CSV file
// without that field.
std::unordered_set<std::string> ListedImages(const std::filesystem::path& report);

}  // namespace kestovar
