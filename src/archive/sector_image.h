#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/diskette_kind.h"
#include "fat/block_source.h"

namespace kestovar::archive {

// A diskette's sectors in memory, in the order a raw image holds them.
struct SectorImage {
  ImageKind kind = ImageKind::kRaw;
  std::vector<std::uint8_t> bytes;
  std::uint32_t sectorSize = 512;
  // Sectors the image file holds no data for, or marks as unreadable, in ascending order.
  std::vector<std::uint32_t> unreadableSectors;
};

// A write-protected diskette over a sector image: a write is refused as a write-protected
// diskette's, and a read that touches an unreadable sector fails as a damaged diskette's.
class SectorImageSource : public fat::BlockSource {
 public:
  explicit SectorImageSource(std::shared_ptr<const SectorImage> image) : image_(std::move(image)) {}
  std::uint64_t Size() const override { return image_->bytes.size(); }

 protected:
  void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) override;

 private:
  std::shared_ptr<const SectorImage> image_;
};

}  // namespace kestovar::archive
