#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/diskette_kind.h"
#include "archive/sector_image.h"

namespace kestovar::archive {

// One diskette a file holds.
struct HeldDiskette {
  std::string member;  // its name in the archive; empty for a file that is the image itself
  std::shared_ptr<const SectorImage> image;
};

struct DisketteFile {
  ContainerKind container = ContainerKind::kNone;
  // In the archive's order; never empty.
  std::vector<HeldDiskette> diskettes;
};

// The diskettes held by bytes in one of the archive formats: an ImageDisk, TeleDisk or CopyQM
// file, or a zip, 7z, tar or compressed file holding such files or raw images. The kind is
// found from the bytes alone. nullopt for bytes of none of these kinds (a raw image, or a file
// of no kind). A file in an archive counts as a diskette when it is a raw image whose boot
// sector describes a FAT volume, or an image file of the kinds above that holds one. Throws
// fat::Error: kNotFat for an archive that holds no diskette image, kDamaged for an archive or
// image file that cannot be decoded.
std::optional<DisketteFile> ReadDisketteBytes(std::span<const std::uint8_t> bytes);

// How many bytes of a file's start MayHoldDiskettes looks at.
constexpr std::size_t kKindBytes = 4096;

// Whether a file that begins with these bytes (its first kKindBytes, or all of a shorter
// one) is of a kind that holds diskettes: a raw image whose boot sector describes a FAT
// volume, an ImageDisk, TeleDisk or CopyQM file, or an archive or compressed file. Which
// diskettes an archive holds is known only once it is read.
bool MayHoldDiskettes(std::span<const std::uint8_t> head);
// The same, archives left out: a file that is one diskette's image.
bool IsDisketteImage(std::span<const std::uint8_t> head);

// The same for a regular file, read whole into memory; nullopt at once for a raw image whose
// boot sector describes a FAT volume, which is read in place. Throws fat::Error as above, and
// kUnreadable when the file cannot be read.
std::optional<DisketteFile> ReadDisketteFile(const std::filesystem::path& path);

}  // namespace kestovar::archive
