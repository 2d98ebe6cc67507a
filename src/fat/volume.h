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

// A date and a time as a directory entry holds them.
struct DosTimestamp {
  std::uint16_t date;  // (year - 1980) << 9 | month << 5 | day
  std::uint16_t time;  // hours << 11 | minutes << 5 | seconds / 2
};

// A FAT12 or FAT16 volume, read and written: WriteFile replaces a file of the root directory
// (a source opened for reading only refuses it with kReadOnly). Everything it reads is checked
// against the geometry and the size of its source; all damage is thrown as Error, so a volume
// can neither crash nor hang its reader nor make it read outside the source. Each sector is
// read at most once.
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

  // Throws Error (kReadOnly) when a file of this name may not be written: a read-only file or
  // a subdirectory of that name.
  void CheckWritable(std::string_view shortName);
  // Writes the root directory file shortName with content, replacing one that is there. The
  // new content goes into free clusters first and the directory entry is switched to it
  // last, so a write that fails part-way leaves the old file whole; both FATs are kept alike.
  // Throws Error: kFull when the free clusters cannot hold it beside the old file,
  // kDirectoryFull, kReadOnly, kUnwritable.
  void WriteFile(std::string_view shortName, std::span<const std::uint8_t> content,
                 DosTimestamp written);

 private:
  std::vector<std::uint8_t>& Fat();
  void SetFatEntry(std::uint32_t cluster, std::uint32_t value);
  void WriteFats();
  const std::vector<std::uint8_t>& RootBytes();
  std::uint64_t RootOffset() const;
  // Every cluster that the root directory's entries use, each chain checked as ListedFiles does.
  std::vector<bool> UsedClusters(bool (*counts)(const DirectoryEntry&));
  std::vector<std::uint32_t> FreeClustersFor(std::uint32_t count);
  std::uint32_t FreeSlot();
  void WriteEntry(std::uint32_t slot, std::span<const std::uint8_t> entry);

  std::unique_ptr<BlockSource> source_;
  Geometry geometry_;
  std::optional<std::vector<std::uint8_t>> fat_;
  std::optional<std::vector<std::uint8_t>> rootBytes_;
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
  void Visit(std::uint32_t cluster);

  Volume& volume_;
  std::uint32_t size_;
  std::uint32_t position_ = 0;
  std::uint32_t cluster_;
  // The clusters read so far: a chain that comes back to one of them loops.
  std::vector<bool> visited_;
};

}  // namespace kestovar::fat
