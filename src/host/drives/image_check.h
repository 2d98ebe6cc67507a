#pragma once

#include <filesystem>
#include <string>

namespace kestovar {

// Why the regular file at path cannot be a diskette drive, in one line; empty when it holds a
// readable FAT12 or FAT16 volume. Anything but a regular file has no problem here: a folder is
// a folder drive, and a device may get its diskette later.
std::string ImageProblem(const std::filesystem::path& path);

}  // namespace kestovar
