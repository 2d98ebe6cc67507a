#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kestovar::render {

// The line that refuses bytes given as a printer stream that are a diskette: a raw FAT image,
// an ImageDisk, TeleDisk or CopyQM file, or an archive holding diskettes; drawn as a stream
// they would only be noise on labels. Empty for anything else. name: the file as given.
std::string DisketteRefusal(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace kestovar::render
