#pragma once

#include <filesystem>
#include <string>

#include "fat/fat_error.h"

namespace kestovar {

// Why an image can be no drive A, in the words that follow its name in the batch's report.
std::string ImageRefusal(const fat::Error& fault);

// Why a folder can be no drive A, in the same words; empty when it can be one, or when the
// path is no folder.
std::string FolderRefusal(const std::filesystem::path& path);

}  // namespace kestovar
