#pragma once

#include <filesystem>
#include <string>

namespace kestovar {

// The running program's own executable, as the kernel knows it; empty when it will not tell.
std::filesystem::path OwnExecutable();

// Where the files the program ships with lie, judged from its executable: a build tree keeps
// them in data/ beside it, an installed copy in ../share/kestovar/shipped. Empty for an empty
// path.
std::filesystem::path ShippedDataFolder(const std::filesystem::path& executable);

// The lines of --help that name the shipped data folder.
std::string ShippedDataHelp(const std::filesystem::path& folder);

}  // namespace kestovar
