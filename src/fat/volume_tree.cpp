/*
 * Walks a FAT volume's directories depth first, handing file content and entries to a visitor. Raw
 * slots become entries paired with their long names; each entry's cluster chain is then followed
 * and read, and a folder's bytes go through the same steps one level down. One table of used
 * clusters serves the whole walk, so a cluster belongs to the first chain that reaches it and a
 * later chain stops there, marked damaged. That also ends the recursion when folders lead back to
 * each other.
 */
#include "fat/volume_tree.h"

#include <algorithm>
#include <array>

#include "fat/fat_error.h"

namespace kestovar::fat {
namespace {

using SlotBytes = std::span<const std::uint8_t, kDirectoryEntryBytes>;

constexpr std::uint8_t kLastLongPiece = 0x40;
constexpr std::uint8_t kLowerCaseName = 0x08;
constexpr std::uint8_t kLowerCaseExtension = 0x10;
// Where the 13 UTF-16 characters of a long-name slot stand.
constexpr std::array<std::size_t, 13> kLongCharacters = {1,  3,  5,  7,  9,  14, 16,
                                                         18, 20, 22, 24, 28, 30};

// Rotates the sum right by one bit before adding each of the 11 name bytes, modulo 256: 0x03 turns
// into 0x81, and adding 'A' (0x41) gives 0xC2.
std::uint8_t ShortNameChecksum(SlotBytes slot) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < 11; ++i) {
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + slot[i]);
  }
  return sum;
}

// The long-name slots before a short entry, taken only when they run down in order to it and
// carry its checksum: anything else is a leftover of an entry deleted or overwritten.
class LongNamePieces {
 public:
  // Pieces arrive last first: a name of three slots has the order bytes 0x43, 0x02, 0x01. The
  // flagged one drops any earlier run and sets count and checksum; a later slot out of turn or
  // with another checksum discards the run.
  void Add(SlotBytes slot) {
    const int order = slot[0] & 0x1F;
    if ((slot[0] & kLastLongPiece) != 0 && order > 0) {
      pieces_.assign(static_cast<std::size_t>(order), {});
      checksum_ = slot[13];
    } else if (pieces_.empty() || order != next_ || slot[13] != checksum_) {
      pieces_.clear();
      return;
    }
    next_ = order - 1;
    std::u16string& piece = pieces_[static_cast<std::size_t>(order - 1)];
    for (const std::size_t at : kLongCharacters) {
      piece.push_back(static_cast<char16_t>(slot[at] | (slot[at + 1] << 8)));
    }
  }

  void Clear() { pieces_.clear(); }

  // The long name of this short entry; empty when the pieces are not its.
  std::u16string For(SlotBytes slot) {
    std::u16string name;
    if (!pieces_.empty() && next_ == 0 && checksum_ == ShortNameChecksum(slot)) {
      for (const std::u16string& piece : pieces_) name += piece;
      // A name that fills its last slot has no terminator. find then returns npos, for which erase
      // would throw, so min makes it an erase of nothing at the end.
      name.erase(std::min(name.find(u'\0'), name.size()));
    }
    pieces_.clear();
    return name;
  }

 private:
  std::vector<std::u16string> pieces_;
  int next_ = 0;
  std::uint8_t checksum_ = 0;
};

struct Found {
  EntryName name;
  DirectoryEntry entry;
};

// The entries in use of a directory's slots, up to its end mark.
std::vector<Found> EntriesOf(std::span<const std::uint8_t> bytes) {
  std::vector<Found> found;
  LongNamePieces longName;
  for (std::size_t at = 0; at + kDirectoryEntryBytes <= bytes.size(); at += kDirectoryEntryBytes) {
    const SlotBytes slot = bytes.subspan(at).first<kDirectoryEntryBytes>();
    const Slot kind = SlotKind(slot);
    if (kind == Slot::kEnd) break;
    if (kind == Slot::kFree) {
      longName.Clear();
      continue;
    }
    const DirectoryEntry entry = ParseEntry(slot);
    if (entry.IsLongName()) {
      longName.Add(slot);
      continue;
    }
    // Taken before the filter below because For also empties the pieces: a label or dot entry uses
    // up the slots in front of it, and the next entry cannot inherit them.
    std::u16string name = longName.For(slot);
    if (entry.IsVolumeLabel() || slot[0] == '.') continue;
    found.push_back({{ShownShortName(entry), std::move(name)}, entry});
  }
  return found;
}

class Walker {
 public:
  Walker(Volume& volume, TreeVisitor& visitor)
      : volume_(volume), visitor_(visitor), used_(volume.geometry().LastCluster() + 1) {}

  void Walk(const std::vector<Found>& entries, const std::vector<EntryName>& parent) {
    for (const Found& found : entries) {
      TreeEntry tree{.path = parent, .entry = found.entry};
      tree.path.push_back(found.name);
      const std::vector<std::uint32_t> chain = Chain(found.entry.firstCluster, tree.damaged);
      if (found.entry.IsDirectory()) {
        if (found.entry.firstCluster == 0) tree.damaged = true;
        tree.size = std::uint64_t{chain.size()} * volume_.geometry().ClusterBytes();
        // Read before the visitor sees the folder, as the entry is handed over once and its
        // damaged mark must already cover read errors.
        const std::vector<std::uint8_t> bytes = Read(chain, tree.size, nullptr, tree.damaged);
        visitor_.Entry(tree);
        Walk(EntriesOf(bytes), tree.path);
      } else {
        tree.size = found.entry.size;
        const std::uint64_t clusterBytes = volume_.geometry().ClusterBytes();
        // Rounds up: 1025 bytes in 1024-byte clusters need (1025 + 1023) / 1024 = 2, an empty file
        // 0. A chain longer than needed passes.
        if (chain.size() < (tree.size + clusterBytes - 1) / clusterBytes) tree.damaged = true;
        Read(chain, tree.size, &visitor_, tree.damaged);
        visitor_.Entry(tree);
      }
    }
  }

 private:
  // The clusters of the chain from first, each marked as used; the chain ends early, marked
  // damaged, where it leaves the volume or meets a cluster used already.
  std::vector<std::uint32_t> Chain(std::uint32_t first, bool& damaged) {
    std::vector<std::uint32_t> chain;
    if (first == 0) return chain;
    try {
      for (std::optional<std::uint32_t> cluster = first; cluster;
           cluster = volume_.NextCluster(*cluster)) {
        // The range tests must precede the lookup they guard. A chain 5, 6, 5 stops at the second
        // 5 and yields 5 and 6, marked damaged.
        if (*cluster < 2 || *cluster >= used_.size() || used_[*cluster]) {
          damaged = true;
          break;
        }
        used_[*cluster] = true;
        chain.push_back(*cluster);
      }
    } catch (const Error&) {
      // NextCluster throws on a free or bad cluster; those gathered before it are still returned
      // and read.
      damaged = true;
    }
    return chain;
  }

  // Up to size bytes along the chain: handed to the visitor when there is one, else kept.
  std::vector<std::uint8_t> Read(const std::vector<std::uint32_t>& chain, std::uint64_t size,
                                 TreeVisitor* visitor, bool& damaged) {
    const std::uint32_t clusterBytes = volume_.geometry().ClusterBytes();
    std::vector<std::uint8_t> kept;
    std::vector<std::uint8_t> piece(clusterBytes);
    std::uint64_t left = size;
    try {
      for (std::size_t i = 0; i < chain.size() && left > 0; ++i) {
        // The last part is cut to what is left: 1500 bytes come as 1024 and 476. The buffer is
        // reused, so a visitor must copy what it keeps.
        const auto part = std::span(piece).first(std::min<std::uint64_t>(left, clusterBytes));
        volume_.ReadCluster(chain[i], 0, part);
        if (visitor != nullptr) {
          visitor->Content(part);
        } else {
          kept.insert(kept.end(), part.begin(), part.end());
        }
        left -= part.size();
      }
    } catch (const Error&) {
      damaged = true;
    }
    return kept;
  }

  Volume& volume_;
  TreeVisitor& visitor_;
  std::vector<bool> used_;
};

}  // namespace

// Name and extension have separate flags: "README" and "TXT" with only 0x08 set give "readme.TXT".
// Only A to Z are lowered.
std::string ShownShortName(const DirectoryEntry& entry) {
  const auto lowered = [](std::string text, bool lower) {
    if (lower) {
      for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  std::string shown = lowered(std::string(entry.name.begin(), entry.name.end()),
                              (entry.caseFlags & kLowerCaseName) != 0);
  const std::string extension = lowered(std::string(entry.extension.begin(), entry.extension.end()),
                                        (entry.caseFlags & kLowerCaseExtension) != 0);
  return extension.empty() ? shown : shown + "." + extension;
}

void WalkTree(Volume& volume, TreeVisitor& visitor) {
  Walker(volume, visitor).Walk(EntriesOf(volume.RootSlots()), {});
}

}  // namespace kestovar::fat
