#pragma once

#include <filesystem>
#include <memory>

#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar {

// Drive A as the program would have it for this path, current and alone. Throws HostFailure
// for a path that can be no drive.
std::unique_ptr<DriveService> OpenImageDrive(const std::filesystem::path& path);

// The heading --name-from file gives: the file name without its extension; a folder's name.
Text FileNameHeading(const std::filesystem::path& path);

}  // namespace kestovar
