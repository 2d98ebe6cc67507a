#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace kestovar {

// The files a run reads (its images, lists, parameter files, streams, data files), by device
// and inode: whatever name or link leads to one, it is never written over.
class RunInputs {
 public:
  // A name that leads to no file adds nothing.
  void Add(const std::filesystem::path& path);
  void Add(const struct stat& status);
  bool Holds(const struct stat& status) const;

 private:
  std::vector<std::pair<dev_t, ino_t>> files_;
};

}  // namespace kestovar
