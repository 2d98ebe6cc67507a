#pragma once

#include <filesystem>
#include <vector>

namespace kestovar::stock {

// Where label templates are installed: the library's folder under each of the system's data
// folders (XDG_DATA_DIRS, /usr/local/share and /usr/share when it is unset), and the user's
// own folder (libglabels/templates in XDG_CONFIG_HOME, or ~/.config).
struct TemplateFolders {
  std::vector<std::filesystem::path> library;
  std::filesystem::path user;
};

TemplateFolders InstalledTemplateFolders();

// The template files of a folder, in the order of their names: the library's *-templates.xml,
// a user's *.template and *.xml files.
std::vector<std::filesystem::path> TemplateFilesIn(const std::filesystem::path& folder);

}  // namespace kestovar::stock
