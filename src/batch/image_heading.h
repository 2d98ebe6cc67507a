#pragma once

#include <filesystem>

#include "platform/text.h"

namespace kestovar {

// The heading --name-from file gives: the file name without its extension; a folder's own
// name, even when it is named "." or "..".
Text FileNameHeading(const std::filesystem::path& path);

}  // namespace kestovar
