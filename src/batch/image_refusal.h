#pragma once

#include <string>

#include "fat/fat_error.h"

namespace kestovar {

// Why an image can be no drive A, in the words that follow its name in the batch's report.
std::string ImageRefusal(const fat::Error& fault);

}  // namespace kestovar
