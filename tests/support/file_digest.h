#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kestovar::testing {

// The SHA-256 of the file's bytes as sha256sum tells it, links followed; "" for no file.
std::string Sha256Of(const std::filesystem::path& file);

// The same for many files at once, by their paths: one run of sha256sum.
std::map<std::filesystem::path, std::string> Sha256OfEach(
    const std::vector<std::filesystem::path>& files);

}  // namespace kestovar::testing
