#pragma once

#include <filesystem>
#include <string>

namespace kestovar {

// Why an output that a command replaces by renaming may not be replaced, in one line; empty
// when it may (see RefusalToReplace).
std::string ReplacedOutputRefusal(const std::filesystem::path& path);

}  // namespace kestovar
