#include "archive/held_kind.h"

#include <memory>
#include <optional>

#include "archive/archive_file.h"
#include "archive/disk_image_file.h"
#include "fat/fat_error.h"
#include "fat/volume.h"

namespace kestovar::archive {
namespace {

// As the volume's reader decides it: damage beyond the boot sector is still a volume.
bool DescribesFatVolume(std::span<const std::uint8_t> bytes) {
  try {
    fat::Volume volume(std::make_unique<fat::BufferSource>(bytes));
    return true;
  } catch (const fat::Error& error) {
    return error.fault() != fat::Fault::kNotFat;
  }
}

}  // namespace

std::string_view HeldKind(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "";
  if (DescribesFatVolume(bytes) || MayBeDiskImageFile(bytes)) return "a diskette image";
  std::optional<ContainerKind> container;
  try {
    container =
        ReadArchiveMembers(bytes, [](const std::string&, const std::vector<std::uint8_t>&) {});
  } catch (const fat::Error&) {
    // An archive whose end is not among the bytes read.
    return "an archive";
  }
  if (!container) return "";
  return *container == ContainerKind::kCompressed ? "a compressed file" : "an archive";
}

}  // namespace kestovar::archive
