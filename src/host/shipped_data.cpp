#include "host/shipped_data.h"

#include <system_error>

namespace kestovar {

namespace fs = std::filesystem;

fs::path OwnExecutable() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable;
}

fs::path ShippedDataFolder(const fs::path& executable) {
  if (executable.empty()) return {};
  fs::path beside = executable.parent_path() / "data";
  std::error_code error;
  // The parameter file marks a build tree's data; an unrelated data/ folder beside an
  // installed program does not.
  if (fs::is_regular_file(beside / "INITIAL2", error)) return beside;
  // Installed, the data lies one folder below share/kestovar: with the prefix ~/.local,
  // share/kestovar is also the per-user data folder, and an install there must not replace
  // the parameter file a user saved.
  return (executable.parent_path() / ".." / "share" / "kestovar" / "shipped").lexically_normal();
}

std::string ShippedDataHelp(const fs::path& folder) {
  std::string where = folder.empty() ? "(not known)" : folder.string();
  std::error_code error;
  if (!folder.empty() && !fs::is_directory(folder, error)) where += " (missing)";
  return "Shipped data (INITIAL2 and the help screens F01.HLP to F10.HLP):\n  " + where + "\n";
}

}  // namespace kestovar
