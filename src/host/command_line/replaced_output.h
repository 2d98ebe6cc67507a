#pragma once

#include <filesystem>
#include <string>

namespace kestovar {

// Why an output that a command replaces by renaming may not be replaced, in one line; empty
// when it may. The rename would replace a file the user may not write, where the shell's >
// refuses: a file without write permission is refused for root too, as its mode tells everyone.
std::string ReplacedOutputRefusal(const std::filesystem::path& path);

}  // namespace kestovar
