#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fat/directory_entry.h"
#include "fat/volume.h"

namespace kestovar::fat {

// One name of a path as the directory holds it: the short name with its lower-case marks
// applied, and the long name of the slots before it, empty where there is none or where those
// slots do not belong to it.
struct EntryName {
  std::string shortName;
  std::u16string longName;
};

// A file or folder in use somewhere in a volume's tree.
struct TreeEntry {
  std::vector<EntryName> path;  // from the root
  DirectoryEntry entry;
  // A file's size; a folder's, the bytes of its clusters, as a folder has no size of its own.
  std::uint64_t size = 0;
  // Its chain leaves the volume, loops, meets another chain, ends before the size does, or
  // runs through a sector that cannot be read: its content is not the file's.
  bool damaged = false;
};

// What a walk hands on: each file's content, piece by piece, then the file; a folder before
// the entries inside it.
class TreeVisitor {
 public:
  virtual ~TreeVisitor() = default;
  virtual void Content(std::span<const std::uint8_t> piece) = 0;
  virtual void Entry(const TreeEntry& entry) = 0;
};

// Every file and folder in use, depth first in the order the directories hold them; deleted
// entries, labels, "." and ".." left out. Damage marks the entry it is found in and never
// stops the walk; a folder met twice is walked once.
void WalkTree(Volume& volume, TreeVisitor& visitor);

// The characters of a short name as lower case shows them where the entry marks it so.
std::string ShownShortName(const DirectoryEntry& entry);

}  // namespace kestovar::fat
