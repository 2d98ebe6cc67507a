/*
 * Locates the per-user data folder and fills it with the shipped files it lacks. Seeding lists the
 * folder once in upper case and copies the names not found there; a wrapper turns a thrown
 * filesystem error into one line of text. The lookup relies on the shipped names being upper case
 * themselves.
 */
#include "host/data_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace kestovar {
namespace {

namespace fs = std::filesystem;

std::string UpperCase(std::string text) {
  // toupper is undefined for negative values, so each byte goes in as unsigned char.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Drives match names without regard to case, so "initial2" already is the parameter file.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(UpperCase(entry.path().filename().string()));
  }
  return names;
}

}  // namespace

std::optional<fs::path> DataFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is to be ignored.
  if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
    return fs::path(xdgDataHome) / "kestovar";
  }
  // An empty home counts as unset; otherwise the result would be a path relative to the working
  // directory.
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "kestovar";
  return std::nullopt;
}

std::vector<std::string> ShippedFileNames() {
  std::vector<std::string> names = {"INITIAL2"};
  for (int screen = 1; screen <= 10; ++screen) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.HLP", screen);
    names.emplace_back(name);
  }
  return names;
}

void SeedDataFolder(const fs::path& folder, const fs::path& shipped) {
  // Comes before the listing, because iterating over a missing folder throws.
  fs::create_directories(folder);
  const std::set<std::string> present = NamesIn(folder);
  for (const std::string& name : ShippedFileNames()) {
    const fs::path source = shipped / name;
    if (present.contains(name) || !fs::is_regular_file(source)) continue;
    // A file that appears under this name after the listing is kept rather than raising an error.
    fs::copy_file(source, folder / name, fs::copy_options::skip_existing);
  }
}

std::string SeedDataFolderProblem(const fs::path& folder, const fs::path& shipped) {
  try {
    SeedDataFolder(folder, shipped);
    return "";
  } catch (const fs::filesystem_error& failure) {
    std::error_code ignored;
    // The error_code overload cannot throw a second filesystem_error from inside the handler.
    if (!fs::is_directory(folder, ignored)) {
      return "cannot make the data folder " + folder.string() + ": " + failure.code().message();
    }
    return "cannot copy " + failure.path1().filename().string() + " into the data folder " +
           folder.string() + ": " + failure.code().message();
  }
}

}  // namespace kestovar
