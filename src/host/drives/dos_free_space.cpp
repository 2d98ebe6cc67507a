/*
 * Expresses a disk's size in clusters by doubling the cluster size until the count fits 16 bits,
 * then capping what is still too large.
 */
#include "host/drives/dos_free_space.h"

#include <algorithm>

namespace kestovar {
namespace {

constexpr std::uint64_t kBytesPerSector = 512;
constexpr std::uint64_t kMostClusters = 65535;
// A FAT boot sector holds the sectors per cluster in one byte: 128 is the largest power of two.
constexpr std::uint64_t kMostSectorsPerCluster = 128;

}  // namespace

FreeSpace DosFreeSpace(std::uint64_t totalBytes, std::uint64_t availableBytes) {
  const std::uint64_t totalSectors = totalBytes / kBytesPerSector;
  std::uint64_t sectorsPerCluster = 1;
  // A disk of 1 GiB has 2097152 sectors: 32 per cluster gives 65536, one too many, so it ends at
  // 64 and 32768 clusters.
  while (totalSectors / sectorsPerCluster > kMostClusters &&
         sectorsPerCluster < kMostSectorsPerCluster) {
    sectorsPerCluster *= 2;
  }
  const std::uint64_t clusterBytes = sectorsPerCluster * kBytesPerSector;
  const std::uint64_t totalClusters = std::min(totalSectors / sectorsPerCluster, kMostClusters);
  // Partly free clusters are rounded away, and the free count never exceeds the total.
  const std::uint64_t availableClusters =
      std::min({availableBytes / clusterBytes, totalClusters, kMostClusters});
  return FreeSpace{.sectorsPerCluster = static_cast<int>(sectorsPerCluster),
                   .availableClusters = static_cast<int>(availableClusters),
                   .bytesPerSector = static_cast<int>(kBytesPerSector),
                   .totalClusters = static_cast<int>(totalClusters)};
}

}  // namespace kestovar
