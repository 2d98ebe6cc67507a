#pragma once

#include <filesystem>
#include <string>

namespace kestovar::testing {

// The SHA-256 of the file's bytes as sha256sum tells it, links followed; "" for no file.
std::string Sha256Of(const std::filesystem::path& file);

}  // namespace kestovar::testing
