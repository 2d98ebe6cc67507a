#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kestovar::fat {

// The layout of a FAT12 or FAT16 volume as its boot sector gives it, with the places derived
// from it. Sector numbers count from the start of the volume.
struct Geometry {
  std::uint32_t bytesPerSector = 0;
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t reservedSectors = 0;
  std::uint32_t fatCount = 0;
  std::uint32_t rootEntryCount = 0;
  std::uint32_t totalSectors = 0;
  std::uint32_t sectorsPerFat = 0;

  std::uint32_t rootSector = 0;
  std::uint32_t rootSectors = 0;
  std::uint32_t firstDataSector = 0;
  std::uint32_t clusterCount = 0;  // data clusters, numbered from 2
  int fatBits = 0;                 // 12 or 16

  std::uint32_t sectorsPerTrack = 0;  // 0 where the boot sector gives none
  std::uint32_t heads = 0;

  std::string oemName;    // the 8 bytes after the jump, as written; empty for DOS 1's diskettes
  std::string bootLabel;  // the label field of an extended boot sector, as written; or empty
  std::optional<std::uint32_t> serial;  // that of an extended boot sector

  std::uint32_t ClusterBytes() const { return bytesPerSector * sectorsPerCluster; }
  std::uint64_t VolumeBytes() const {
    return static_cast<std::uint64_t>(totalSectors) * bytesPerSector;
  }
  std::uint32_t LastCluster() const { return clusterCount + 1; }
};

constexpr std::size_t kBootSectorBytes = 512;

// The geometry of the boot sector's first 512 bytes; throws Error (kNotFat) for values no
// FAT12 or FAT16 volume can have.
Geometry ParseBootSector(std::span<const std::uint8_t, kBootSectorBytes> sector);

// The geometry of a diskette whose boot sector holds no layout, as DOS 1 wrote them, told by
// the media byte in the first bytes of its FAT (FE, FC, FF, FD: 160, 180, 320, 360 KB); nullopt
// for any other start of a FAT.
std::optional<Geometry> MediaGeometry(std::span<const std::uint8_t, 3> fatStart);

}  // namespace kestovar::fat
