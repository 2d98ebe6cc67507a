#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar {

// Why the path can be no drive A (a file that holds no readable FAT volume), in words that
// follow the image's name; empty when it can be one.
std::string ImageRefusal(const std::filesystem::path& path);

// Drive A as the program has it for this path, current and alone: a folder, an image file or
// a block device.
std::unique_ptr<DriveService> OpenImageDrive(const std::filesystem::path& path);

// The heading --name-from file gives: the file name without its extension; a folder's own
// name, even when it is named "." or "..".
Text FileNameHeading(const std::filesystem::path& path);

// The volume label (code page 437); nullopt for a folder, a volume without a label, or a file
// that holds no readable volume.
std::optional<Text> VolumeLabel(const std::filesystem::path& path);

// The heading --name-from volume gives: the volume label; nullopt when there is none.
std::optional<Text> VolumeHeading(const std::filesystem::path& path);

}  // namespace kestovar
