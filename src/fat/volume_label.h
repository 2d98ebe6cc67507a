#pragma once

#include <filesystem>
#include <string>

namespace kestovar::fat {

// The volume label of the image file or block device at path, trailing blanks removed; empty
// when the volume has none. Throws Error.
std::string VolumeLabelOf(const std::filesystem::path& path);

}  // namespace kestovar::fat
