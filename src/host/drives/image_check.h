#pragma once

#include <filesystem>
#include <optional>

#include "fat/fat_error.h"

namespace kestovar {

// Why the path given for a drive can never be one, as the volume's error says it: a file that
// holds no readable FAT12 or FAT16 volume. nullopt for anything that can be a drive now or
// later: a readable image, a folder, a device (it may get its diskette later), nothing yet.
// Each command words the fault itself.
std::optional<fat::Error> ImageFault(const std::filesystem::path& path);

}  // namespace kestovar
