#pragma once

#include <filesystem>

namespace kestovar {

// The file a name stands for: a symbolic link followed to its end, so that an output replaced
// by renaming lands where the link points instead of replacing the link. Any other name, and
// a link that cannot be read, is returned as it is.
std::filesystem::path LinkedFile(std::filesystem::path path);

}  // namespace kestovar
