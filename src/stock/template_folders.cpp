/*
 * Works out which folders hold label templates and lists the template files in one of them. The
 * environment gives the folders: a colon-separated list for the library's, a single base folder
 * for the user's. Either part can come back empty, and listing a folder that cannot be opened
 * gives an empty list, so nothing here reports an error.
 */
#include "stock/template_folders.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kestovar::stock {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read at start
  return value != nullptr ? value : "";
}

bool IsTemplateFile(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // These three names end in .xml too, so they must be turned away before the suffix test.
  if (name == "paper-sizes.xml" || name == "vendors.xml" || name == "categories.xml") return false;
  return name.ends_with(".xml") || name.ends_with(".template");
}

}  // namespace

TemplateFolders InstalledTemplateFolders() {
  TemplateFolders folders;
  std::string data = Environment("XDG_DATA_DIRS");
  if (data.empty()) data = "/usr/local/share:/usr/share";
  // The <= lets an empty piece after a final colon be visited and the loop still end: for "/a:/b"
  // start goes 0, 3, 6.
  for (std::size_t start = 0; start <= data.size();) {
    const std::size_t colon = std::min(data.find(':', start), data.size());
    const std::string_view folder(data.data() + start, colon - start);
    // Only absolute folders count, as for every data folder.
    if (folder.starts_with('/')) {
      folders.library.push_back(std::filesystem::path(folder) / "libglabels-3.0" / "templates");
    }
    start = colon + 1;
  }
  std::string config = Environment("XDG_CONFIG_HOME");
  // A relative path counts as unset; without HOME as well, the user's folder stays empty.
  if (!config.starts_with('/')) {
    const std::string home = Environment("HOME");
    config = home.empty() ? "" : home + "/.config";
  }
  if (!config.empty()) folders.user = std::filesystem::path(config) / "libglabels" / "templates";
  return folders;
}

std::vector<std::filesystem::path> TemplateFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code failure;
  for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    if (IsTemplateFile(entry->path()) && entry->is_regular_file(failure)) {
      files.push_back(entry->path());
    }
  }
  // Directory iteration has no set order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace kestovar::stock
