#pragma once

#include <filesystem>

namespace kestovar {

// Why a file may not be replaced by renaming another over it. The rename needs only the
// folder's permission, so it would replace a file the user may not write, where the shell's >
// refuses: the file's own permission is asked as > asks it, and a file without any write
// permission is refused for root too, as its mode tells everyone.
struct ReplacementRefusal {
  int error = 0;              // 0 when it may be replaced, or is no regular file
  bool readOnlyMode = false;  // refused by its mode alone
};
ReplacementRefusal RefusalToReplace(const std::filesystem::path& path);

}  // namespace kestovar
