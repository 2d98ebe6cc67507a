#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestovar {

// The per-user folder for the program's data: $XDG_DATA_HOME/kestovar, else
// ~/.local/share/kestovar. Arguments are the environment values (null when unset).
std::optional<std::filesystem::path> DataFolder(const char* xdgDataHome, const char* home);

// The files the program ships with: the parameter file and the help screens.
std::vector<std::string> ShippedFileNames();

// Creates the folder when missing and copies in each shipped file it lacks. A file already
// there, under any case of its name, is never replaced. Throws std::filesystem::filesystem_error.
void SeedDataFolder(const std::filesystem::path& folder, const std::filesystem::path& shipped);

// SeedDataFolder, and the one line that says what failed and why when it fails ("cannot make
// the data folder DIR: Permission denied"); empty when it did not.
std::string SeedDataFolderProblem(const std::filesystem::path& folder,
                                  const std::filesystem::path& shipped);

}  // namespace kestovar
