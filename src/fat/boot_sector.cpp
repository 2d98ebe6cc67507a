/*
 * Turns the first bytes of a volume into a Geometry. One way in reads the fields of a boot sector,
 * the other looks up a fixed table by the byte that opens the FAT. Both fill in the basic counts
 * and pass them through Completed, which derives the sector places, the cluster count and the FAT
 * width and refuses a layout that does not add up. Impossible values are thrown as Error with
 * kNotFat, while an unknown media byte gives nullopt.
 */
#include "fat/boot_sector.h"

#include <bit>
#include <optional>

#include "fat/fat_error.h"

namespace kestovar::fat {
namespace {

// From this many clusters on, a volume is FAT32.
constexpr std::uint32_t kFat32Clusters = 65525;
// 4084 clusters still make a FAT12 volume, 4085 a FAT16 one; the count alone decides the width.
constexpr std::uint32_t kFat16Clusters = 4085;
constexpr std::uint32_t kDirectoryEntryBytes = 32;
constexpr std::uint8_t kExtendedBootSignature = 0x29;

// Little-endian, put together byte by byte: 00 02 gives 0x0200, 512.
std::uint32_t Word(std::span<const std::uint8_t, kBootSectorBytes> s, std::size_t at) {
  return s[at] | (static_cast<std::uint32_t>(s[at + 1]) << 8);
}

std::uint32_t DoubleWord(std::span<const std::uint8_t, kBootSectorBytes> s, std::size_t at) {
  return Word(s, at) | (Word(s, at + 2) << 16);
}

[[noreturn]] void NotFat(const std::string& why) { throw Error(Fault::kNotFat, why); }

void Require(bool holds, const char* why) {
  if (!holds) NotFat(why);
}

// The places that follow from the layout's fields, each checked to make sense.
Geometry Completed(Geometry g) {
  const std::uint32_t rootBytes = g.rootEntryCount * kDirectoryEntryBytes;
  g.rootSector = g.reservedSectors + g.fatCount * g.sectorsPerFat;
  g.rootSectors = (rootBytes + g.bytesPerSector - 1) / g.bytesPerSector;
  g.firstDataSector = g.rootSector + g.rootSectors;
  // Checked before the subtraction below, which is unsigned and would wrap round to a huge count.
  Require(g.totalSectors > g.firstDataSector, "the volume is smaller than its own tables");
  // Sectors at the end too few for a whole cluster are dropped. The 360 KB format has its root at
  // 1 + 2 * 2 = 5, its data at 5 + 7 = 12 and (720 - 12) / 2 = 354 clusters.
  g.clusterCount = (g.totalSectors - g.firstDataSector) / g.sectorsPerCluster;
  Require(g.clusterCount != 0, "the volume has no data cluster");
  Require(g.clusterCount < kFat32Clusters, "a FAT32 volume, not FAT12 or FAT16");
  g.fatBits = g.clusterCount < kFat16Clusters ? 12 : 16;
  const std::uint64_t fatEntries =
      static_cast<std::uint64_t>(g.sectorsPerFat) * g.bytesPerSector * 8 / g.fatBits;
  // Clusters are numbered from 2, so the FAT needs the entries 0 to LastCluster(), two more than
  // there are clusters.
  Require(fatEntries >= g.LastCluster() + 1, "the FAT is too small for the volume");
  return g;
}

}  // namespace

Geometry ParseBootSector(std::span<const std::uint8_t, kBootSectorBytes> s) {
  Geometry g;
  g.bytesPerSector = Word(s, 11);
  g.sectorsPerCluster = s[13];
  g.reservedSectors = Word(s, 14);
  g.fatCount = s[16];
  g.rootEntryCount = Word(s, 17);
  // A zero 16-bit count means that the 32-bit one further on holds the total.
  g.totalSectors = Word(s, 19) != 0 ? Word(s, 19) : DoubleWord(s, 32);
  g.sectorsPerFat = Word(s, 22);
  const std::uint8_t media = s[21];

  Require(
      g.bytesPerSector >= 512 && g.bytesPerSector <= 4096 && std::has_single_bit(g.bytesPerSector),
      "the sector size is impossible");
  Require(g.sectorsPerCluster != 0 && std::has_single_bit(g.sectorsPerCluster),
          "the cluster size is impossible");
  Require(g.reservedSectors != 0, "there is no reserved sector");
  Require(g.fatCount != 0, "there is no FAT");
  Require(media == 0xF0 || media >= 0xF8, "the media byte is impossible");
  Require(g.sectorsPerFat != 0, "a FAT32 volume, not FAT12 or FAT16");
  Require(g.rootEntryCount != 0, "the root directory has no room");

  g.sectorsPerTrack = Word(s, 24);
  g.heads = Word(s, 26);

  // Completed divides by the sector and cluster sizes, so it has to come after the checks that
  // neither is zero.
  g = Completed(g);
  g.oemName.assign(s.begin() + 3, s.begin() + 11);
  // Without this signature the label and serial bytes mean nothing, so both fields stay empty.
  if (s[38] == kExtendedBootSignature) {
    g.bootLabel.assign(s.begin() + 43, s.begin() + 54);
    g.serial = DoubleWord(s, 39);
  }
  return g;
}

std::optional<Geometry> MediaGeometry(std::span<const std::uint8_t, 3> fatStart) {
  // The FAT's first entry holds the media byte and ones; the diskettes DOS 1 wrote.
  if (fatStart[1] != 0xFF || fatStart[2] != 0xFF) return std::nullopt;
  struct Format {
    std::uint8_t media;
    std::uint32_t totalSectors, sectorsPerCluster, rootEntryCount, sectorsPerFat;
    std::uint32_t sectorsPerTrack, heads;
  };
  constexpr Format kFormats[] = {
      {0xFE, 320, 1, 64, 1, 8, 1},   // 160 KB
      {0xFC, 360, 1, 64, 2, 9, 1},   // 180 KB
      {0xFF, 640, 2, 112, 1, 8, 2},  // 320 KB
      {0xFD, 720, 2, 112, 2, 9, 2},  // 360 KB
  };
  for (const Format& format : kFormats) {
    if (format.media != fatStart[0]) continue;
    Geometry g;
    g.bytesPerSector = 512;
    g.sectorsPerCluster = format.sectorsPerCluster;
    g.reservedSectors = 1;
    g.fatCount = 2;
    g.rootEntryCount = format.rootEntryCount;
    g.totalSectors = format.totalSectors;
    g.sectorsPerFat = format.sectorsPerFat;
    g.sectorsPerTrack = format.sectorsPerTrack;
    g.heads = format.heads;
    return Completed(g);
  }
  return std::nullopt;
}

}  // namespace kestovar::fat
