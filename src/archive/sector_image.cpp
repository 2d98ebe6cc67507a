/*
 * Serves reads from a decoded diskette in memory, refusing a whole read when any sector it touches
 * is listed as unreadable.
 */
#include "archive/sector_image.h"

#include <algorithm>

#include "fat/fat_error.h"

namespace kestovar::archive {

void SectorImageSource::ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) {
  // Without this, size() - 1 below would wrap around.
  if (into.empty()) return;
  const std::vector<std::uint32_t>& unreadable = image_->unreadableSectors;
  const std::uint64_t first = offset / image_->sectorSize;
  const std::uint64_t last = (offset + into.size() - 1) / image_->sectorSize;
  // The binary search relies on the list's ascending order.
  const auto bad = std::lower_bound(unreadable.begin(), unreadable.end(), first);
  if (bad != unreadable.end() && *bad <= last) {
    throw fat::Error(fat::Fault::kDamaged, "a sector of the diskette cannot be read");
  }
  std::copy_n(image_->bytes.begin() + static_cast<std::ptrdiff_t>(offset), into.size(),
              into.begin());
}

}  // namespace kestovar::archive
