/*
 * Counts a process's deleted but open files through the links in Linux's /proc, whose targets then
 * end in " (deleted)".
 */
#include "support/unnamed_files.h"

#include <string>

namespace kestovar::testing {

namespace fs = std::filesystem;

int UnnamedFilesOpen(pid_t process, const fs::path& folder) {
  std::error_code error;
  // The slash keeps /tmp/ab from matching the folder /tmp/a.
  const std::string prefix = fs::canonical(folder, error).string() + "/";
  int unnamed = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
    std::error_code unreadable;
    const std::string target = fs::read_symlink(entry.path(), unreadable).string();
    if (target.starts_with(prefix) && target.ends_with(" (deleted)")) ++unnamed;
  }
  return unnamed;
}

}  // namespace kestovar::testing
