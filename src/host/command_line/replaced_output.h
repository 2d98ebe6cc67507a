#pragma once

#include <filesystem>
#include <string>

#include "drawing/output_format.h"

namespace kestovar {

// Why an output that a command replaces by renaming may not be replaced, in one line; empty
// when it may (see RefusalToReplace).
std::string ReplacedOutputRefusal(const std::filesystem::path& path);
// The same for a picture: the file named, and each later page of a PNG or SVG that stands
// beside it, which the drawing replaces or removes.
std::string ReplacedPictureRefusal(const std::filesystem::path& path, drawing::OutputFormat format);

}  // namespace kestovar
