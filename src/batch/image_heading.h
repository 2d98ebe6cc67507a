#pragma once

#include <filesystem>
#include <optional>

#include "host/drives/drive.h"
#include "platform/text.h"

namespace kestovar {

// The heading --name-from file gives: the file name without its extension; a folder's name.
Text FileNameHeading(const std::filesystem::path& path);

// The heading --name-from volume gives: the volume label of the drive; nullopt for a folder,
// or a volume without a label.
std::optional<Text> VolumeHeading(Drive& drive);

}  // namespace kestovar
