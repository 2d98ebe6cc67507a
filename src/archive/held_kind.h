#pragma once

#include <string_view>

namespace kestovar::archive {

// What a regular file's bytes are to the readers of diskettes, whatever its name: "a diskette
// image" (a FAT volume, or an ImageDisk, TeleDisk or CopyQM file), "an archive" or "a
// compressed file" (any libarchive reads), or empty. Found by the code that reads them, from
// the descriptor's start, so that what the program reads is what it never writes over.
std::string_view HeldKind(int fd);

}  // namespace kestovar::archive
