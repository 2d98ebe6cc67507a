/*
 * Keeps a plain list of device and inode pairs; both forms of Add end in Holds, so a file reached
 * by two names is listed once.
 */
#include "files/run_inputs.h"

#include <algorithm>

namespace kestovar {

void RunInputs::Add(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) Add(status);
}

void RunInputs::Add(const struct stat& status) {
  if (!Holds(status)) files_.emplace_back(status.st_dev, status.st_ino);
}

bool RunInputs::Holds(const struct stat& status) const {
  return std::ranges::find(files_, std::pair(status.st_dev, status.st_ino)) != files_.end();
}

}  // namespace kestovar
