#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestovar {

// Whether the file is of a kind that holds diskettes, by its first bytes whatever its name;
// images only: a diskette's image, no archive (which a DOS folder may hold as a file).
bool HoldsDisketteBytes(const std::filesystem::path& file, bool imagesOnly = false);

// The files under folder, at any depth, that hold diskettes by their bytes, in the order
// `sort -V` gives their paths. Links to folders are not followed, so that no folder is walked
// twice; a folder that cannot be read is passed over.
std::vector<std::string> ImagesUnder(const std::filesystem::path& folder);

// Whether a file directly in folder is a diskette's image: a folder of images given where a
// folder drive was meant.
bool HoldsImageFiles(const std::filesystem::path& folder);

}  // namespace kestovar
