#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "fat/block_source.h"
#include "host/drives/drive.h"

namespace kestovar {

// Opens the bytes of an image file or block device given as a drive; throws fat::Error.
using VolumeOpener =
    std::function<std::unique_ptr<fat::BlockSource>(const std::filesystem::path&, fat::Access)>;

// The drive a path given for a drive letter is, taken for what it is here and once: a folder
// is a folder drive, a regular file or a block device a diskette drive (DisketteDrive). A
// path with nothing there yet (a USB floppy drive plugged in later) takes the kind of what
// appears there. open reads image files and devices (tests stand in for a device with it).
std::unique_ptr<Drive> DriveAt(const std::filesystem::path& path,
                               VolumeOpener open = fat::OpenPathSource);

}  // namespace kestovar
