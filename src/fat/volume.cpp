#include "fat/volume.h"

#include <algorithm>
#include <array>

#include "fat/fat_error.h"

namespace kestovar::fat {
namespace {

constexpr std::string_view kNoLabel = "NO NAME";

[[noreturn]] void Damaged(const char* why) { throw Error(Fault::kDamaged, why); }

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

Volume::Volume(std::unique_ptr<BlockSource> source) : source_(std::move(source)) {
  std::array<std::uint8_t, kBootSectorBytes> boot{};
  if (source_->Size() < boot.size()) throw Error(Fault::kNotFat, "too short for a boot sector");
  source_->ReadAt(0, boot);
  geometry_ = ParseBootSector(boot);
  if (source_->Size() < geometry_.VolumeBytes()) Damaged("the image is truncated");
}

std::unique_ptr<Volume> Volume::OpenBuffer(std::span<const std::uint8_t> bytes) {
  return std::make_unique<Volume>(std::make_unique<BufferSource>(bytes));
}

const std::vector<std::uint8_t>& Volume::Fat() {
  if (!fat_) {
    // Only the entries of real clusters are read: the rest of the FAT's sectors say nothing.
    const std::uint32_t entries = geometry_.LastCluster() + 1;
    std::vector<std::uint8_t> bytes((entries * geometry_.fatBits + 7) / 8 + 1);
    const std::uint64_t start =
        static_cast<std::uint64_t>(geometry_.reservedSectors) * geometry_.bytesPerSector;
    const std::uint64_t fatBytes =
        static_cast<std::uint64_t>(geometry_.sectorsPerFat) * geometry_.bytesPerSector;
    source_->ReadAt(start, std::span(bytes).first(std::min<std::uint64_t>(bytes.size(), fatBytes)));
    fat_ = std::move(bytes);
  }
  return *fat_;
}

std::uint32_t Volume::FatEntry(std::uint32_t cluster) {
  if (cluster > geometry_.LastCluster()) Damaged("a cluster outside the volume");
  const std::vector<std::uint8_t>& fat = Fat();
  if (geometry_.fatBits == 16) return fat[2 * cluster] | (fat[2 * cluster + 1] << 8);
  const std::uint32_t at = cluster + cluster / 2;
  const std::uint32_t pair = fat[at] | (fat[at + 1] << 8);
  return cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

std::optional<std::uint32_t> Volume::NextCluster(std::uint32_t cluster) {
  const std::uint32_t value = FatEntry(cluster);
  const std::uint32_t endOfChain = geometry_.fatBits == 16 ? 0xFFF8 : 0xFF8;
  if (value >= endOfChain) return std::nullopt;
  if (value < 2 || value > geometry_.LastCluster()) Damaged("a cluster chain leaves the volume");
  return value;
}

void Volume::ReadCluster(std::uint32_t cluster, std::uint32_t offset,
                         std::span<std::uint8_t> into) {
  if (cluster < 2 || cluster > geometry_.LastCluster()) Damaged("a cluster outside the volume");
  if (offset > geometry_.ClusterBytes() || into.size() > geometry_.ClusterBytes() - offset) {
    Damaged("a read across a cluster's end");
  }
  const std::uint64_t sector = geometry_.firstDataSector + static_cast<std::uint64_t>(cluster - 2) *
                                                               geometry_.sectorsPerCluster;
  source_->ReadAt(sector * geometry_.bytesPerSector + offset, into);
}

const std::vector<DirectoryEntry>& Volume::RootEntries() {
  if (!root_) {
    std::vector<std::uint8_t> bytes(geometry_.rootEntryCount * kDirectoryEntryBytes);
    source_->ReadAt(static_cast<std::uint64_t>(geometry_.rootSector) * geometry_.bytesPerSector,
                    bytes);
    std::vector<DirectoryEntry> entries;
    for (std::size_t at = 0; at < bytes.size(); at += kDirectoryEntryBytes) {
      const auto slot = std::span(bytes).subspan(at).first<kDirectoryEntryBytes>();
      const Slot kind = SlotKind(slot);
      if (kind == Slot::kEnd) break;
      if (kind == Slot::kUsed) entries.push_back(ParseEntry(slot));
    }
    root_ = std::move(entries);
  }
  return *root_;
}

std::vector<DirectoryEntry> Volume::ListedFiles() {
  std::vector<DirectoryEntry> files;
  // A cluster met twice belongs to a loop or to two files: either way the volume is damaged.
  std::vector<bool> used(geometry_.LastCluster() + 1);
  const std::uint64_t clusterBytes = geometry_.ClusterBytes();
  for (const DirectoryEntry& entry : RootEntries()) {
    if (!entry.IsOrdinaryFile()) continue;
    const std::uint64_t needed = (entry.size + clusterBytes - 1) / clusterBytes;
    std::uint64_t held = 0;
    if (entry.firstCluster != 0) {
      std::optional<std::uint32_t> cluster = entry.firstCluster;
      if (*cluster < 2 || *cluster > geometry_.LastCluster()) Damaged("a file outside the volume");
      for (; cluster; cluster = NextCluster(*cluster), ++held) {
        if (used[*cluster]) Damaged("a cluster chain loops or is shared");
        used[*cluster] = true;
      }
    }
    if (held < needed) Damaged("a file is longer than its cluster chain");
    files.push_back(entry);
  }
  return files;
}

std::optional<DirectoryEntry> Volume::FindFile(std::string_view shortName) {
  for (const DirectoryEntry& entry : RootEntries()) {
    if (entry.IsFile() && entry.ShortName() == shortName) return entry;
  }
  return std::nullopt;
}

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
      return TrimmedRight(std::string(entry.name.begin(), entry.name.end()) +
                          std::string(entry.extension.begin(), entry.extension.end()));
    }
  }
  std::string boot = TrimmedRight(geometry_.bootLabel);
  return boot == kNoLabel ? "" : boot;
}

FileReader::FileReader(Volume& volume, const DirectoryEntry& entry)
    : volume_(volume), size_(entry.size), cluster_(entry.firstCluster) {
  const Geometry& g = volume.geometry();
  if (size_ > static_cast<std::uint64_t>(g.clusterCount) * g.ClusterBytes()) {
    Damaged("a file larger than the volume");
  }
}

std::size_t FileReader::Read(std::span<std::uint8_t> into) {
  const std::uint32_t clusterBytes = volume_.geometry().ClusterBytes();
  std::size_t count = 0;
  while (count < into.size() && position_ < size_) {
    const std::uint32_t inCluster = position_ % clusterBytes;
    if (position_ != 0 && inCluster == 0) {
      const std::optional<std::uint32_t> next = volume_.NextCluster(cluster_);
      if (!next) Damaged("a file is longer than its cluster chain");
      cluster_ = *next;
    }
    const std::size_t part =
        std::min<std::size_t>({into.size() - count, size_ - position_, clusterBytes - inCluster});
    volume_.ReadCluster(cluster_, inCluster, into.subspan(count, part));
    count += part;
    position_ += static_cast<std::uint32_t>(part);
  }
  return count;
}

}  // namespace kestovar::fat
