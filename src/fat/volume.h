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
  // Throws Error: kNotFat for a boot sector of no FAT12/16 volume (one without a layout is
  // taken by its FAT's media byte, as DOS 1 wrote them), kDamaged for a source that ends
  // before the root directory does, kUnreadable when the source cannot be read.
  explicit Volume(std::unique_ptr<BlockSource> source);
  // Over bytes that must outlive the volume.
  static std::unique_ptr<Volume> OpenBuffer(std::span<const std::uint8_t> bytes);

  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;

  const Geometry& geometry() const { return geometry_; }

  // The root directory's entries in use, in their order on the disk: long names, the label
  // and subdirectories included.
  const std::vector<DirectoryEntry>& RootEntries();
  // The files a directory listing shows, in disk order, as the directory holds them: their
  // chains are checked where a file is read or written.
  std::vector<DirectoryEntry> ListedFiles();
  // A file of the root directory by its upper-case short name ("NAME.EXT"), hidden ones too.
  std::optional<DirectoryEntry> FindFile(std::string_view shortName);
  std::uint32_t FreeClusters();
  // The label of the root directory, trailing blanks removed; empty when it has none. As DIR,
  // the boot sector's label field is not asked: a label deleted from the directory stays there.
  std::string Label();
  // The root directory's slots as the volume holds them, 32 bytes each.
  const std::vector<std::uint8_t>& RootSlots() { return RootBytes(); }

  // The value of a cluster's FAT entry.
  std::uint32_t FatEntry(std::uint32_t cluster);
  // The cluster after this one in a chain, or nullopt at the chain's end; a free, bad or
  // outside cluster in the chain is damage.
  std::optional<std::uint32_t> NextCluster(std::uint32_t cluster);
  void ReadCluster(std::uint32_t cluster, std::uint32_t offset, std::span<std::uint8_t> into);

  // Throws Error (kReadOnly) when a file of this name may not be written: a read-only file or
  // a subdirectory of that name.
  void CheckWritable(std::string_view shortName);
  // Writes the root directory file shortName with content, replacing one that is there. First
  // every chain of the volume, in every directory, is checked against the FAT (kDamaged where
  // they disagree, and nothing is written). When the free clusters hold the new content, it
  // goes there and the directory entry is switched to it last, so a write that ends part-way
  // leaves the old file whole. Otherwise the new content takes the old file's clusters too,
  // after as much of it as the free ones hold: a write ended while the old clusters are
  // rewritten leaves the old entry over a new head and an old tail, every chain still holding
  // its file's size and no other file touched. Both FATs are kept alike.
  // Throws Error: kDamaged, kFull when the free and the old file's clusters cannot hold it,
  // kDirectoryFull, kReadOnly, kUnwritable.
  void WriteFile(std::string_view shortName, std::span<const std::uint8_t> content,
                 DosTimestamp written);

 private:
  std::vector<std::uint8_t>& Fat();
  void SetFatEntry(std::uint32_t cluster, std::uint32_t value);
  void WriteFats();
  const std::vector<std::uint8_t>& RootBytes();
  std::uint64_t RootOffset() const;
  // Whether the source holds all of the cluster (a truncated image may not).
  bool HeldWhole(std::uint32_t cluster) const;
  // The clusters of an entry's chain, each marked in used; throws kDamaged for a chain through
  // a free, bad or outside cluster, one that meets a cluster marked already (a loop, or a
  // cluster of two files), and one too short for the entry's size.
  std::vector<std::uint32_t> Chain(const DirectoryEntry& entry, std::vector<bool>& used);
  std::vector<DirectoryEntry> SubdirectoryEntries(const std::vector<std::uint32_t>& chain);
  // Every cluster that a chain of the volume uses, subdirectories and their files included,
  // each chain checked as Chain does.
  std::vector<bool> ClustersInUse();
  // Up to count free clusters that the source holds whole, lowest first.
  std::vector<std::uint32_t> FreeClustersFor(std::uint32_t count);
  // The content over the clusters in turn, the last one padded with zeros.
  void WriteClusters(std::span<const std::uint32_t> clusters,
                     std::span<const std::uint8_t> content);
  void LinkChain(std::span<const std::uint32_t> chain);
  void WriteFileEntry(std::string_view shortName, const std::optional<DirectoryEntry>& old,
                      std::uint32_t slot, std::uint32_t firstCluster, std::uint32_t size,
                      DosTimestamp written);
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
