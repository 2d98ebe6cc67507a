/*
 * Reads and writes the root directory's files of a FAT12 or FAT16 volume on top of a BlockSource.
 * The constructor settles the geometry; the FAT and the root directory are loaded when first
 * needed and then kept. FAT changes are made in memory and reach the source with WriteFats,
 * whereas WriteEntry writes to the source at once and drops the kept directory. WriteFile builds
 * on these and depends on the order of its steps: data, FAT and directory entry must not change
 * places. FileReader follows one file's chain as its bytes are asked for.
 */
#include "fat/volume.h"

#include <algorithm>
#include <array>

#include "fat/fat_error.h"

namespace kestovar::fat {
namespace {

[[noreturn]] void Damaged(const char* why) { throw Error(Fault::kDamaged, why); }

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The clusters a file of that many bytes takes; throws when the volume could never hold it.
std::uint32_t ClustersOfFile(std::size_t bytes, const Geometry& geometry) {
  const std::uint32_t clusterBytes = geometry.ClusterBytes();
  // A directory entry holds a size of 32 bits.
  constexpr std::uint64_t kLargestFile = 0xFFFFFFFF;
  // Measured against the whole volume, not against what is free. The limit also keeps the cast
  // below lossless, as the result is at most clusterCount.
  if (bytes >
      std::min(kLargestFile, static_cast<std::uint64_t>(geometry.clusterCount) * clusterBytes)) {
    throw Error(Fault::kFull, "no room on the volume");
  }
  // Rounded up: with clusters of 1024 bytes, 1025 bytes take 2 clusters and an empty file takes
  // none.
  return static_cast<std::uint32_t>((bytes + clusterBytes - 1) / clusterBytes);
}

}  // namespace

Volume::Volume(std::unique_ptr<BlockSource> source) : source_(std::move(source)) {
  std::array<std::uint8_t, kBootSectorBytes> boot{};
  if (source_->Size() < boot.size()) throw Error(Fault::kNotFat, "too short for a boot sector");
  source_->ReadAt(0, boot);
  try {
    geometry_ = ParseBootSector(boot);
  } catch (const Error&) {
    // DOS 1 wrote no layout into the boot sector: the media byte opening the FAT gives it.
    std::array<std::uint8_t, 3> fatStart{};
    if (source_->Size() < kBootSectorBytes + fatStart.size()) throw;
    source_->ReadAt(kBootSectorBytes, fatStart);
    const std::optional<Geometry> old = MediaGeometry(fatStart);
    // Rethrows the boot sector's own error, so that the caller learns what was wrong there and not
    // that the fallback failed too.
    if (!old) throw;
    geometry_ = *old;
  }
  // Imaging tools often leave out the unused sectors at the end: the tables must be there,
  // and a file's clusters only when the file is read.
  if (source_->Size() <
      static_cast<std::uint64_t>(geometry_.firstDataSector) * geometry_.bytesPerSector) {
    Damaged("the image is truncated");
  }
}

// Whether the source reaches to the cluster's last byte, which a truncated image may not. The
// factor cluster - 1 gives the cluster's end instead of its start: with data from sector 12 and 2
// sectors a cluster, cluster 2 ends where sector 14 begins. The cluster must be 2 or higher.
bool Volume::HeldWhole(std::uint32_t cluster) const {
  const std::uint64_t end = (geometry_.firstDataSector + static_cast<std::uint64_t>(cluster - 1) *
                                                             geometry_.sectorsPerCluster) *
                            geometry_.bytesPerSector;
  return end <= source_->Size();
}

std::unique_ptr<Volume> Volume::OpenBuffer(std::span<const std::uint8_t> bytes) {
  return std::make_unique<Volume>(std::make_unique<BufferSource>(bytes));
}

// The first FAT, read once. WriteFile changes it through SetFatEntry, and it differs from the
// source until WriteFats.
std::vector<std::uint8_t>& Volume::Fat() {
  if (!fat_) {
    // Only the entries of real clusters are read: the rest of the FAT's sectors say nothing.
    const std::uint32_t entries = geometry_.LastCluster() + 1;
    // Rounded up to whole bytes, plus one: 356 entries of 12 bits take 534 bytes, so 535 are held.
    std::vector<std::uint8_t> bytes((entries * geometry_.fatBits + 7) / 8 + 1);
    const std::uint64_t start =
        static_cast<std::uint64_t>(geometry_.reservedSectors) * geometry_.bytesPerSector;
    const std::uint64_t fatBytes =
        static_cast<std::uint64_t>(geometry_.sectorsPerFat) * geometry_.bytesPerSector;
    // The extra byte may lie past the FAT's end, so the read stops there and the byte stays zero.
    // The vector is kept after the read has succeeded; a failed one is tried again at the next
    // call.
    source_->ReadAt(start, std::span(bytes).first(std::min<std::uint64_t>(bytes.size(), fatBytes)));
    fat_ = std::move(bytes);
  }
  return *fat_;
}

std::uint32_t Volume::FatEntry(std::uint32_t cluster) {
  // Keeps the indexes below inside the vector. Entries 0 and 1 pass, though they belong to no
  // cluster.
  if (cluster > geometry_.LastCluster()) Damaged("a cluster outside the volume");
  const std::vector<std::uint8_t>& fat = Fat();
  if (geometry_.fatBits == 16) return fat[2 * cluster] | (fat[2 * cluster + 1] << 8);
  // Two 12-bit entries share three bytes, so an entry starts at one and a half times its number.
  // With the bytes 03 40 00 from offset 3, cluster 2 reads 0x4003 and keeps the low 12 bits, 3;
  // cluster 3 reads 0x0040 from offset 4 and shifts it down to 4.
  const std::uint32_t at = cluster + cluster / 2;
  const std::uint32_t pair = fat[at] | (fat[at + 1] << 8);
  return cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

// Gives nullopt at the end of a chain and throws for a link that no chain may hold.
std::optional<std::uint32_t> Volume::NextCluster(std::uint32_t cluster) {
  const std::uint32_t value = FatEntry(cluster);
  const std::uint32_t endOfChain = geometry_.fatBits == 16 ? 0xFFF8 : 0xFF8;
  if (value >= endOfChain) return std::nullopt;
  // This refuses a link to a free cluster (0) and the bad-cluster marks FF7 and FFF7 as well: the
  // highest cluster number is FF5 on FAT12 and FFF5 on FAT16.
  if (value < 2 || value > geometry_.LastCluster()) Damaged("a cluster chain leaves the volume");
  return value;
}

void Volume::ReadCluster(std::uint32_t cluster, std::uint32_t offset,
                         std::span<std::uint8_t> into) {
  if (cluster < 2 || cluster > geometry_.LastCluster()) Damaged("a cluster outside the volume");
  // The offset is compared first, so that the subtraction cannot wrap below zero.
  if (offset > geometry_.ClusterBytes() || into.size() > geometry_.ClusterBytes() - offset) {
    Damaged("a read across a cluster's end");
  }
  // Cluster 2 is the first one in the data area, hence the 2 taken off.
  const std::uint64_t sector = geometry_.firstDataSector + static_cast<std::uint64_t>(cluster - 2) *
                                                               geometry_.sectorsPerCluster;
  source_->ReadAt(sector * geometry_.bytesPerSector + offset, into);
}

std::uint64_t Volume::RootOffset() const {
  return static_cast<std::uint64_t>(geometry_.rootSector) * geometry_.bytesPerSector;
}

// The root directory lies in a fixed area of its own, not in a cluster chain. The reference is
// good until WriteEntry drops the kept bytes.
const std::vector<std::uint8_t>& Volume::RootBytes() {
  if (!rootBytes_) {
    std::vector<std::uint8_t> bytes(geometry_.rootEntryCount * kDirectoryEntryBytes);
    source_->ReadAt(RootOffset(), bytes);
    rootBytes_ = std::move(bytes);
  }
  return *rootBytes_;
}

// The entries in use up to the end mark, long-name and label entries included. As with RootBytes,
// the reference ends with the next WriteEntry.
const std::vector<DirectoryEntry>& Volume::RootEntries() {
  if (!root_) {
    const std::vector<std::uint8_t>& bytes = RootBytes();
    std::vector<DirectoryEntry> entries;
    for (std::size_t at = 0; at < bytes.size(); at += kDirectoryEntryBytes) {
      const auto slot = std::span(bytes).subspan(at).first<kDirectoryEntryBytes>();
      const Slot kind = SlotKind(slot);
      if (kind == Slot::kEnd) break;
      if (kind == Slot::kUsed) {
        entries.push_back(ParseEntry(slot));
        // Counted over deleted slots too, so it can differ from the index in this vector;
        // WriteFile needs it to rewrite the entry in its place.
        entries.back().slot = static_cast<std::uint32_t>(at / kDirectoryEntryBytes);
      }
    }
    root_ = std::move(entries);
  }
  return *root_;
}

std::vector<DirectoryEntry> Volume::ListedFiles() {
  // As DIR, the directory alone: a damaged chain is found where its file is read or written.
  std::vector<DirectoryEntry> files;
  for (const DirectoryEntry& entry : RootEntries()) {
    if (entry.IsOrdinaryFile()) files.push_back(entry);
  }
  return files;
}

// Walks a file's or directory's clusters and marks them in used, which must have room for
// LastCluster() + 1. Passing the same used for several entries finds clusters they share. The walk
// ends even on a looping chain, because each step has to mark a new cluster.
std::vector<std::uint32_t> Volume::Chain(const DirectoryEntry& entry, std::vector<bool>& used) {
  std::vector<std::uint32_t> chain;
  if (entry.firstCluster != 0) {
    std::optional<std::uint32_t> cluster = entry.firstCluster;
    // Must come before the loop, which uses the number as an index into used.
    if (*cluster < 2 || *cluster > geometry_.LastCluster()) Damaged("a file outside the volume");
    for (; cluster; cluster = NextCluster(*cluster)) {
      // A cluster met twice belongs to a loop or to two files.
      if (used[*cluster]) Damaged("a cluster chain loops or is shared");
      used[*cluster] = true;
      chain.push_back(*cluster);
    }
  }
  const std::uint64_t clusterBytes = geometry_.ClusterBytes();
  // A chain longer than the size needs is accepted. The sum is made in 64 bits, so a size near 4
  // GB does not overflow.
  if (chain.size() < (entry.size + clusterBytes - 1) / clusterBytes) {
    Damaged("a file is longer than its cluster chain");
  }
  return chain;
}

std::vector<DirectoryEntry> Volume::SubdirectoryEntries(const std::vector<std::uint32_t>& chain) {
  std::vector<DirectoryEntry> entries;
  std::vector<std::uint8_t> bytes(geometry_.ClusterBytes());
  for (const std::uint32_t cluster : chain) {
    ReadCluster(cluster, 0, bytes);
    for (std::size_t at = 0; at < bytes.size(); at += kDirectoryEntryBytes) {
      const auto slot = std::span(bytes).subspan(at).first<kDirectoryEntryBytes>();
      const Slot kind = SlotKind(slot);
      // The end mark closes the whole directory, so the clusters after this one are not read.
      if (kind == Slot::kEnd) return entries;
      // "." and ".." name this directory and its parent, whose chains are walked already.
      if (kind == Slot::kUsed && slot[0] != '.') entries.push_back(ParseEntry(slot));
    }
  }
  return entries;
}

// Walks every chain from the root down and throws when two of them meet. Directories still to be
// opened wait in a list instead of a recursion, so deep nesting costs no call stack. One that
// contains itself is caught by Chain, as its clusters are marked already.
std::vector<bool> Volume::ClustersInUse() {
  std::vector<bool> used(geometry_.LastCluster() + 1);
  std::vector<DirectoryEntry> pending = RootEntries();
  while (!pending.empty()) {
    const DirectoryEntry entry = std::move(pending.back());
    pending.pop_back();
    // Long-name and label entries own no clusters, so their cluster field is not followed.
    if (entry.IsLongName() || entry.IsVolumeLabel()) continue;
    const std::vector<std::uint32_t> chain = Chain(entry, used);
    if (entry.IsDirectory()) {
      std::vector<DirectoryEntry> inside = SubdirectoryEntries(chain);
      pending.insert(pending.end(), inside.begin(), inside.end());
    }
  }
  return used;
}

// The name must match exactly, upper and lower case included. The result is a copy, so it outlives
// the kept directory.
std::optional<DirectoryEntry> Volume::FindFile(std::string_view shortName) {
  for (const DirectoryEntry& entry : RootEntries()) {
    if (entry.IsFile() && entry.ShortName() == shortName) return entry;
  }
  return std::nullopt;
}

// Also counts free clusters past the end of a truncated image, which FreeClustersFor leaves out.
std::uint32_t Volume::FreeClusters() {
  std::uint32_t free = 0;
  for (std::uint32_t cluster = 2; cluster <= geometry_.LastCluster(); ++cluster) {
    if (FatEntry(cluster) == 0) ++free;
  }
  return free;
}

std::string Volume::Label() {
  for (const DirectoryEntry& entry : RootEntries()) {
    if (entry.IsVolumeLabel()) {
      // A label runs through both name fields without a dot: "BACKUP D" and "ISK" give "BACKUP
      // DISK".
      return TrimmedRight(std::string(entry.name.begin(), entry.name.end()) +
                          std::string(entry.extension.begin(), entry.extension.end()));
    }
  }
  return "";
}

// Changes the FAT in memory alone. The cluster is not checked here, so callers pass numbers that
// come from a checked chain or from FreeClustersFor.
void Volume::SetFatEntry(std::uint32_t cluster, std::uint32_t value) {
  std::vector<std::uint8_t>& fat = Fat();
  if (geometry_.fatBits == 16) {
    fat[2 * cluster] = static_cast<std::uint8_t>(value);
    fat[2 * cluster + 1] = static_cast<std::uint8_t>(value >> 8);
    return;
  }
  const std::uint32_t at = cluster + cluster / 2;
  std::uint32_t pair = fat[at] | (fat[at + 1] << 8);
  // The four bits of the neighbouring entry are kept. Setting cluster 3 to FFF in a pair of 0x0040
  // gives 0xFFF0, whose low digit still belongs to cluster 2.
  pair = cluster % 2 == 0 ? (pair & 0xF000) | (value & 0xFFF) : (pair & 0x000F) | (value << 4);
  fat[at] = static_cast<std::uint8_t>(pair);
  fat[at + 1] = static_cast<std::uint8_t>(pair >> 8);
}

void Volume::WriteFats() {
  const std::vector<std::uint8_t>& fat = Fat();
  const std::uint64_t fatBytes =
      static_cast<std::uint64_t>(geometry_.sectorsPerFat) * geometry_.bytesPerSector;
  // The same stretch that Fat read, so bytes beyond the last entry go back as they came.
  const auto held = std::span(fat).first(std::min<std::uint64_t>(fat.size(), fatBytes));
  for (std::uint32_t copy = 0; copy < geometry_.fatCount; ++copy) {
    const std::uint64_t sector =
        geometry_.reservedSectors + static_cast<std::uint64_t>(copy) * geometry_.sectorsPerFat;
    source_->WriteAt(sector * geometry_.bytesPerSector, held);
  }
  // The FAT has to last before a directory entry that relies on it is written.
  source_->Flush();
}

// The lowest free clusters, at most count of them. Too few is no error here: WriteFile compares
// the number and chooses its way of writing by it.
std::vector<std::uint32_t> Volume::FreeClustersFor(std::uint32_t count) {
  // A cluster past the end of a truncated image cannot take data.
  std::vector<std::uint32_t> clusters;
  for (std::uint32_t cluster = 2; cluster <= geometry_.LastCluster() && clusters.size() < count;
       ++cluster) {
    if (FatEntry(cluster) == 0 && HeldWhole(cluster)) clusters.push_back(cluster);
  }
  return clusters;
}

// Takes the first deleted slot or the end mark's, whichever comes first.
std::uint32_t Volume::FreeSlot() {
  const std::vector<std::uint8_t>& bytes = RootBytes();
  for (std::size_t at = 0; at < bytes.size(); at += kDirectoryEntryBytes) {
    if (SlotKind(std::span(bytes).subspan(at).first<kDirectoryEntryBytes>()) != Slot::kUsed) {
      return static_cast<std::uint32_t>(at / kDirectoryEntryBytes);
    }
  }
  throw Error(Fault::kDirectoryFull, "the root directory is full");
}

void Volume::WriteEntry(std::uint32_t slot, std::span<const std::uint8_t> entry) {
  const std::vector<std::uint8_t>& bytes = RootBytes();
  const std::size_t at = static_cast<std::size_t>(slot) * kDirectoryEntryBytes;
  // An entry that takes the end mark's place moves the mark on to the next slot.
  const std::size_t next = at + kDirectoryEntryBytes;
  // Slots behind the end mark may hold old bytes, which would turn into entries once the mark is
  // gone. The last slot needs no new mark, as the directory's size ends it.
  if (bytes[at] == 0 && next < bytes.size() && bytes[next] != 0) {
    const std::uint8_t endMark = 0;
    source_->WriteAt(RootOffset() + next, std::span(&endMark, 1));
  }
  source_->WriteAt(RootOffset() + at, entry);
  source_->Flush();
  // Both kept forms are out of date now, and references handed out earlier are no longer valid.
  rootBytes_.reset();
  root_.reset();
}

// Compares the 11 stored bytes, so a longer name that is cut to those of a read-only file or a
// directory is refused too. A name not in the directory passes.
void Volume::CheckWritable(std::string_view shortName) {
  const std::array<std::uint8_t, 11> fields = NameFields(shortName);
  for (const DirectoryEntry& entry : RootEntries()) {
    if (entry.IsLongName() || entry.IsVolumeLabel()) continue;
    const std::array<std::uint8_t, 11> held = NameFields(entry.ShortName());
    if (held != fields) continue;
    if (entry.IsDirectory() || (entry.attributes & attribute::kReadOnly)) {
      throw Error(Fault::kReadOnly, "the file may not be written");
    }
  }
}

// Fills the clusters in the order given and flushes, so that the data lasts before a FAT or entry
// points to it. The clusters must lie inside the source.
void Volume::WriteClusters(std::span<const std::uint32_t> clusters,
                           std::span<const std::uint8_t> content) {
  const std::uint32_t clusterBytes = geometry_.ClusterBytes();
  std::vector<std::uint8_t> piece(clusterBytes);
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    // Past the end of the content the part is empty and the cluster becomes all zeros.
    const auto part = content.subspan(std::min(content.size(), i * clusterBytes));
    // The rest of the last cluster is zeroed, so no older data remains there: 1500 bytes in
    // clusters of 1024 leave 476 bytes and 548 zeros in the second.
    std::fill(
        std::copy_n(part.begin(), std::min<std::size_t>(part.size(), clusterBytes), piece.begin()),
        piece.end(), 0);
    const std::uint64_t sector =
        geometry_.firstDataSector +
        static_cast<std::uint64_t>(clusters[i] - 2) * geometry_.sectorsPerCluster;
    source_->WriteAt(sector * geometry_.bytesPerSector, piece);
  }
  source_->Flush();
}

// Links the clusters in memory: 5, 6, 9 become 5 to 6, 6 to 9 and an end mark in 9. An empty chain
// changes nothing.
void Volume::LinkChain(std::span<const std::uint32_t> chain) {
  const std::uint32_t endOfChain = geometry_.fatBits == 16 ? 0xFFFF : 0xFFF;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    SetFatEntry(chain[i], i + 1 < chain.size() ? chain[i + 1] : endOfChain);
  }
}

void Volume::WriteFileEntry(std::string_view shortName, const std::optional<DirectoryEntry>& old,
                            std::uint32_t slot, std::uint32_t firstCluster, std::uint32_t size,
                            DosTimestamp written) {
  std::array<std::uint8_t, kDirectoryEntryBytes> entry{};
  const std::vector<std::uint8_t>& held = RootBytes();
  const std::size_t at = static_cast<std::size_t>(slot) * kDirectoryEntryBytes;
  // Starting from the old bytes keeps what is not set below, such as the creation time and the
  // case flags.
  if (old) std::copy_n(held.begin() + static_cast<std::ptrdiff_t>(at), entry.size(), entry.begin());
  const std::array<std::uint8_t, 11> fields = NameFields(shortName);
  std::copy(fields.begin(), fields.end(), entry.begin());
  const auto put16 = [&entry](std::size_t offset, std::uint32_t value) {
    entry[offset] = static_cast<std::uint8_t>(value);
    entry[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  constexpr std::uint8_t kArchive = 0x20;
  // The archive bit marks the file as changed since the last backup; the old attributes stay.
  entry[11] = static_cast<std::uint8_t>((old ? old->attributes : 0) | kArchive);
  if (!old) {
    put16(14, written.time);
    put16(16, written.date);
  }
  put16(18, written.date);  // last access
  put16(22, written.time);
  put16(24, written.date);
  put16(26, firstCluster);
  // The size goes in as two halves: 70000 is 0x11170, so 0x1170 is stored here and 1 behind it.
  put16(28, size);
  put16(30, size >> 16);
  WriteEntry(slot, entry);
}

// Creates the file or replaces its content. A protected name, a damaged chain, a full directory
// and a lack of room are all found before the first write, so these leave the volume as it was.
void Volume::WriteFile(std::string_view shortName, std::span<const std::uint8_t> content,
                       DosTimestamp written) {
  CheckWritable(shortName);
  // The FAT must agree with every chain, in every directory, before a free cluster can be
  // trusted to be free.
  ClustersInUse();
  const std::optional<DirectoryEntry> old = FindFile(shortName);
  // A fresh list, because the one from the check above has the old file's clusters marked and
  // Chain would take them for shared.
  std::vector<bool> walked(geometry_.LastCluster() + 1);
  const std::vector<std::uint32_t> oldChain =
      old ? Chain(*old, walked) : std::vector<std::uint32_t>();
  const std::uint32_t slot = old ? old->slot : FreeSlot();

  const std::uint32_t clusterBytes = geometry_.ClusterBytes();
  const std::uint32_t count = ClustersOfFile(content.size(), geometry_);
  const auto size = static_cast<std::uint32_t>(content.size());
  const std::vector<std::uint32_t> free = FreeClustersFor(count);
  // An empty file also comes this way: it needs 0 clusters, gets 0, and its entry names no first
  // cluster.
  if (free.size() == count) {
    // The new content goes beside the old file, and the entry is switched to it last: a write
    // ended at any point leaves the old file or the new one.
    WriteClusters(free, content);
    LinkChain(free);
    // The new chain is in the FAT before the entry names it, and the old one is released after the
    // entry has left it. Stopping between these steps leaves clusters marked as used that no file
    // owns, not a file on free clusters.
    WriteFats();
    WriteFileEntry(shortName, old, slot, count == 0 ? 0 : free.front(), size, written);
    for (const std::uint32_t cluster : oldChain) SetFatEntry(cluster, 0);
    if (!oldChain.empty()) WriteFats();
    return;
  }

  // The free clusters are too few: as DOS, the new content takes the old file's clusters too.
  // The new chain starts where the entry points, so it reuses the old one from its start.
  std::vector<std::uint32_t> reusable;
  // The reused clusters must be an unbroken start of the chain, so the first one outside the
  // source ends the search.
  for (const std::uint32_t cluster : oldChain) {
    if (!HeldWhole(cluster)) break;
    reusable.push_back(cluster);
  }
  // Past this line an old file must exist: the free clusters are fewer than count, so at least one
  // reused cluster made up the number.
  if (free.size() + reusable.size() < count) throw Error(Fault::kFull, "no room on the volume");
  // As much of it as the free clusters hold is written there first, so that only the rest is
  // written over the old file.
  const std::size_t inPlace = count - free.size();
  std::vector<std::uint32_t> chain(reusable.begin(),
                                   reusable.begin() + static_cast<std::ptrdiff_t>(inPlace));
  chain.insert(chain.end(), free.begin(), free.end());
  const std::size_t headBytes = inPlace * clusterBytes;
  // The limit matters when nothing is free: 2500 bytes in 3 clusters of 1024 give 3072 head bytes,
  // more than the content has.
  WriteClusters(free, content.subspan(std::min(content.size(), headBytes)));
  WriteClusters(std::span(chain).first(inPlace),
                content.first(std::min(content.size(), headBytes)));
  // Every chain holds its file's size at every step: a longer chain is linked before the
  // entry grows, a shorter one cut after the entry shrinks.
  const auto relink = [&] {
    // The old chain's clusters past the reused ones are free from here on.
    for (std::size_t i = inPlace; i < oldChain.size(); ++i) SetFatEntry(oldChain[i], 0);
    LinkChain(chain);
    WriteFats();
  };
  if (size > old->size) relink();
  // At least one cluster is reused, so the front is the old first cluster and the file's start
  // does not move.
  WriteFileEntry(shortName, old, slot, chain.front(), size, written);
  if (size <= old->size) relink();
}

FileReader::FileReader(Volume& volume, const DirectoryEntry& entry)
    : volume_(volume), size_(entry.size), cluster_(entry.firstCluster) {
  const Geometry& g = volume.geometry();
  // Refused before a byte is read; the first cluster is not checked until ReadCluster gets it.
  if (size_ > static_cast<std::uint64_t>(g.clusterCount) * g.ClusterBytes()) {
    Damaged("a file larger than the volume");
  }
}

// Remembers the clusters entered, so that a loop is an error instead of the same data over again.
// The list is made at the first read.
void FileReader::Visit(std::uint32_t cluster) {
  if (visited_.empty()) visited_.resize(volume_.geometry().clusterCount + 2);
  if (cluster >= visited_.size()) return;  // ReadCluster refuses it
  if (visited_[cluster]) Damaged("a cluster chain that loops");
  visited_[cluster] = true;
}

// Goes on from where the last call stopped. A count below the room given means the end of the
// file, and 0 follows from then on.
std::size_t FileReader::Read(std::span<std::uint8_t> into) {
  const std::uint32_t clusterBytes = volume_.geometry().ClusterBytes();
  std::size_t count = 0;
  while (count < into.size() && position_ < size_) {
    const std::uint32_t inCluster = position_ % clusterBytes;
    // The link is followed when bytes beyond the border are wanted, so a file that fills its last
    // cluster exactly does not look for another. At position 0 the first cluster is already set.
    if (position_ != 0 && inCluster == 0) {
      const std::optional<std::uint32_t> next = volume_.NextCluster(cluster_);
      if (!next) Damaged("a file is longer than its cluster chain");
      cluster_ = *next;
    }
    // Called on entering a cluster, not when a later call goes on in its middle, which would look
    // like a loop.
    if (inCluster == 0) Visit(cluster_);
    // The smallest of room, file and cluster left. With clusters of 1024, a size of 2500 and room
    // for 2000, the first call takes 1024 and 976 bytes, the next one 48 and 452.
    const std::size_t part =
        std::min<std::size_t>({into.size() - count, size_ - position_, clusterBytes - inCluster});
    volume_.ReadCluster(cluster_, inCluster, into.subspan(count, part));
    count += part;
    position_ += static_cast<std::uint32_t>(part);
  }
  return count;
}

}  // namespace kestovar::fat
