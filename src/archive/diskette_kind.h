#pragma once

#include <string>
#include <string_view>

namespace kestovar::archive {

// How a diskette's sectors are kept in a file.
enum class ImageKind { kRaw, kImageDisk, kTeleDisk, kCopyQm };

// What holds the image file: nothing, or an archive or compressed file.
enum class ContainerKind { kNone, kZip, kSevenZip, kTar, kCompressed };

// The kind's name as the manual pages write it: "ImageDisk", "zip".
std::string_view KindName(ImageKind kind);
std::string_view KindName(ContainerKind kind);
// The container in a sentence: "the zip archive", "the compressed file".
std::string Described(ContainerKind kind);

}  // namespace kestovar::archive
