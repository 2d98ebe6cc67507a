#pragma once

#include <filesystem>
#include <memory>

#include "archive/sector_image.h"
#include "host/drives/drive.h"

namespace kestovar {

// A diskette drive for an image file in one of the archive formats (an ImageDisk, TeleDisk
// or CopyQM file, or images in a zip, 7z, tar or compressed file): its first diskette,
// decoded into memory and write-protected; the members after it are never read. The file is decoded
// again when it has changed since (another diskette put in the drive). A file that cannot be
// decoded at start has that as its start fault. nullptr for a file of none of these kinds: a raw
// image is read in place.
std::unique_ptr<Drive> ArchivedDriveAt(const std::filesystem::path& path);

// A write-protected diskette drive on sectors held in memory.
std::unique_ptr<Drive> HeldDisketteDrive(std::shared_ptr<const archive::SectorImage> image);

}  // namespace kestovar
