/*
 * Follows symbolic links by hand, one hop per round, so that each link on the way can be examined.
 * One walk returns where a name ends; the other stops at the first link that PlantedByAnother
 * picks out. SameFile compares places through the first walk when the files themselves cannot be
 * matched.
 */
#include "files/linked_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kestovar {

namespace fs = std::filesystem;

namespace {

constexpr int kMostHops = 40;

bool PlantedByAnother(const fs::path& link, const struct stat& status) {
  const fs::path folder = link.parent_path().empty() ? fs::path(".") : link.parent_path();
  struct stat holder {};
  if (::stat(folder.c_str(), &holder) != 0) return false;
  const bool shared = (holder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return shared && status.st_uid != ::geteuid() && status.st_uid != holder.st_uid;
}

}  // namespace

std::optional<fs::path> LinkOfAnotherUser(fs::path path) {
  for (int hop = 0; hop < kMostHops; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return std::nullopt;
    if (PlantedByAnother(path, status)) return path;
    std::error_code error;
    const fs::path to = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    // A relative link is read from the folder that holds it, not from the working folder: /a/b
    // pointing to ../c becomes /a/../c.
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return std::nullopt;
}

fs::path LinkedFile(fs::path path) {
  // As many links as the kernel follows in one name; a loop ends there.
  for (int hop = 0; hop < kMostHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path to = fs::read_symlink(path, error);
    if (error) break;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return path;
}

bool SameFile(const fs::path& one, const fs::path& other) {
  std::error_code error;
  if (fs::equivalent(one, other, error)) return true;
  // Absolute first: a relative name of which nothing stands comes back as it is.
  const auto place = [&error](const fs::path& name) {
    return fs::weakly_canonical(fs::absolute(LinkedFile(name), error), error);
  };
  const fs::path onePlace = place(one);
  // Both calls of place write the same error, so it is tested after each: first for one, then for
  // other.
  return !error && onePlace == place(other) && !error;
}

}  // namespace kestovar
