#include "render/diskette_refusal.h"

#include <optional>

#include "archive/diskette_file.h"
#include "fat/boot_sector.h"
#include "fat/fat_error.h"

namespace kestovar::render {
namespace {

// The first sector of a FAT file system, or the media byte DOS 1 left in place of its layout.
bool IsRawImage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < fat::kBootSectorBytes) return false;
  try {
    fat::ParseBootSector(bytes.first<fat::kBootSectorBytes>());
    return true;
  } catch (const fat::Error&) {
  }
  return bytes.size() >= fat::kBootSectorBytes + 3 &&
         fat::MediaGeometry(bytes.subspan(fat::kBootSectorBytes).first<3>()).has_value();
}

// What the bytes are when they hold diskettes in one of the other formats.
std::optional<std::string> HeldDiskettes(std::span<const std::uint8_t> bytes) {
  try {
    const std::optional<archive::DisketteFile> file = archive::ReadDisketteBytes(bytes);
    if (!file) return std::nullopt;
    switch (file->container) {
      case archive::ContainerKind::kNone:
        return "a diskette image (" +
               std::string(archive::KindName(file->diskettes[0].image->kind)) + ")";
      case archive::ContainerKind::kCompressed:
        return "a compressed diskette image";
      default:
        return "a " + std::string(archive::KindName(file->container)) + " archive of diskettes";
    }
  } catch (const fat::Error& error) {
    // An archive or image file of no diskette is still none of the program's streams; one that
    // cannot be decoded may be a stream that merely begins alike.
    if (error.fault() == fat::Fault::kNotFat) return "an archive or image file";
  }
  return std::nullopt;
}

}  // namespace

std::string DisketteRefusal(std::span<const std::uint8_t> bytes, const std::string& name) {
  std::optional<std::string> what;
  if (IsRawImage(bytes)) {
    what = "a diskette image";
  } else {
    what = HeldDiskettes(bytes);
  }
  if (!what) return "";
  return name + " is " + *what + ", not a printer stream: kestovar-batch labels diskettes";
}

}  // namespace kestovar::render
