#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kestovar::archive {

// What a file's bytes are to the readers of diskettes, whatever its name: "a diskette image"
// (a FAT volume, or an ImageDisk, TeleDisk or CopyQM file), "an archive" or "a compressed
// file" (any libarchive reads), or empty. `bytes` may be only the file's beginning: an archive
// cut short there still counts. Found by the code that reads them, so that what the program
// reads is what it never writes over.
std::string_view HeldKind(std::span<const std::uint8_t> bytes);

}  // namespace kestovar::archive
