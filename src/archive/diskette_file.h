#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/diskette_kind.h"
#include "archive/sector_image.h"

namespace kestovar::archive {

// One diskette a file holds, or one member of an archive that was refused.
struct HeldDiskette {
  ContainerKind container = ContainerKind::kNone;  // what holds it
  std::string member;  // its name in the archive; empty for a file that is the image itself
  std::shared_ptr<const SectorImage> image;  // nullptr for a refused member
  std::string refusal;  // why the member was refused ("B.IMG is encrypted"); empty otherwise
};

// Takes one diskette; it is dropped when it returns (unless take keeps it), before the next is
// read. Returns false to read no further.
using TakeDiskette = std::function<bool(HeldDiskette diskette)>;

// The diskettes held by a file in one of the archive formats: an ImageDisk, TeleDisk or CopyQM
// file, or a zip, 7z, tar or compressed file holding such files or raw images, found from the
// bytes alone. Each is passed to take in the archive's order, one at a time, so that only the
// one taken is in memory: a file of any size is read as far as it is needed, never whole. A
// file in an archive counts as a diskette when it is a raw image whose boot sector describes a
// FAT volume, or an image file of the kinds above that holds one; other files are passed over,
// and a member that is encrypted or larger than any diskette is passed with its refusal.
// Returns the container (kNone for an image file), or nullopt for a file of none of these kinds
// (a raw image, read in place, or a file of no kind). Throws fat::Error: kNotFat for an
// archive that holds no diskette image, kDamaged for an archive or image file that cannot be
// decoded (after the diskettes before the damage were passed), kUnreadable when the file cannot
// be read.
std::optional<ContainerKind> ReadEachDiskette(const std::filesystem::path& path,
                                              const TakeDiskette& take);
// The same for bytes in memory.
std::optional<ContainerKind> ReadEachDiskette(std::span<const std::uint8_t> bytes,
                                              const TakeDiskette& take);

// Every diskette of a file, gathered, for files known to be small.
struct DisketteFile {
  ContainerKind container = ContainerKind::kNone;
  // In the archive's order, refused members included; never empty.
  std::vector<HeldDiskette> diskettes;
};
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

std::optional<DisketteFile> ReadDisketteFile(const std::filesystem::path& path);

// The file's first diskette alone, as a drive shows it; the members after it are not read.
// Refused members before it are passed over; a file with refused members and no diskette
// throws fat::Error (kNotFat) with the first refusal.
std::optional<DisketteFile> ReadFirstDiskette(const std::filesystem::path& path);

}  // namespace kestovar::archive
