#include "files/linked_file.h"

namespace kestovar {

namespace fs = std::filesystem;

fs::path LinkedFile(fs::path path) {
  // As many links as the kernel follows in one name; a loop ends there.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path to = fs::read_symlink(path, error);
    if (error) break;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return path;
}

}  // namespace kestovar
