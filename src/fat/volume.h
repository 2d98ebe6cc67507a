#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fat/block_source.h"
#include "fat/boot_sector.h"
#include "fat/directory_entry.h"

namespace kestovar::fat {

// A FAT12 or FAT16 volume, read only. Everything it reads is checked against the geometry and
// the size of its source; all damage is thrown as Error, so a volume can neither crash nor
// hang its reader nor make it read outside the source. Each sector is read at most once.
class Volume {
 public:
  // Throws Error: kNotFat for a boot sector of no FAT12/16 volume, kDamaged for a source that
  // is shorter than the volume it describes, kUnreadable when the source cannot be read.
  explicit Volume(std::unique_ptr<BlockSource> source);
  // Over bytes that must outlive the volume.
  static std::unique_ptr<Volume> OpenBuffer(std::span<const std::uint8_t> bytes);

  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;

  const Geometry& geometry() const { return geometry_; }

  // The root directory's entries in use, in their order on the disk: long names, the label
  // and subdirectories included.
  const std::vector<DirectoryEntry>& RootEntries();
  // The files a directory listing shows, in disk order; the cluster chain of each is checked
  // to hold the file's size, to stay inside the volume and to share no cluster.
  std::vector<DirectoryEntry> ListedFiles();
  // A file of the root directory by its upper-case short name ("NAME.EXT"), hidden ones too.
  std::optional<DirectoryEntry> FindFile(std::string_view shortName);
  std::uint32_t FreeClusters();
  // The label of the root directory, else that of the boot sector, trailing blanks removed;
  // empty when the volume has none.
  std::string Label();

  // The value of a cluster's FAT entry.
  std::uint32_t FatEntry(std::uint32_t cluster);
  // The cluster after this one in a chain, or nullopt at the chain's end; a free, bad or
  // outside cluster in the chain is damage.
  std::optional<std::uint32_t> NextCluster(std::uint32_t cluster);
  void ReadCluster(std::uint32_t cluster, std::uint32_t offset, std::span<std::uint8_t> into);

 private:
  const std::vector<std::uint8_t>& Fat();

  std::unique_ptr<BlockSource> source_;
  Geometry geometry_;
  std::optional<std::vector<std::uint8_t>> fat_;
  std::optional<std::vector<DirectoryEntry>> root_;
};

// A file's bytes, read on demand along its cluster chain; the volume must outlive it.
class FileReader {
 public:
  FileReader(Volume& volume, const DirectoryEntry& entry);
  // Fills into as far as the file goes and returns the count; 0 at the end.
  std::size_t Read(std::span<std::uint8_t> into);
  std::uint32_t Size() const { return size_; }

 private:
  Volume& volume_;
  std::uint32_t size_;
  std::uint32_t position_ = 0;
  std::uint32_t cluster_;
};

}  // namespace kestovar::fat
