#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "archive/sector_image.h"

namespace kestovar::archive {

// The sectors of an ImageDisk, TeleDisk (plain or with its advanced compression) or CopyQM
// file, as libdsk decodes them; nullopt when the bytes are none of these. Sectors the file
// holds no readable data for are listed as unreadable. Nothing of libdsk's own reports reaches
// the terminal. Throws fat::Error: kDamaged for a file of one of these kinds that libdsk
// cannot decode, kNotFat for one that holds no diskette of a PC's geometry.
// A file that begins as an ImageDisk file does and that libdsk cannot take is a damaged one.
std::optional<SectorImage> DecodeDiskImageFile(std::span<const std::uint8_t> bytes);
// The same for bytes taken: their memory is given back before the decoding.
std::optional<SectorImage> DecodeDiskImageMember(std::vector<std::uint8_t> bytes);
// The same for a regular file at the descriptor, read from its start; its bytes are never
// copied into this process.
std::optional<SectorImage> DecodeDiskImageAt(int fd);

// Whether the bytes begin as the files libdsk is asked about do: an ImageDisk, TeleDisk (plain
// or advanced) or CopyQM file, or one squeezed, as libdsk reads them too. Anything else is
// spared a decoding process.
bool MayBeDiskImageFile(std::span<const std::uint8_t> bytes);

// Whether the bytes begin as the files libdsk is asked about do: an ImageDisk, TeleDisk (plain
// or advanced) or CopyQM file, or one squeezed, as libdsk reads them too. Anything else is
// spared a decoding process.
bool MayBeDiskImageFile(std::span<const std::uint8_t> bytes);

}  // namespace kestovar::archive
