#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace kestovar::testing {

// A fresh folder under the system's temporary folder, removed with all it holds at the end.
class TempFolder {
 public:
  TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
  // In the folder given instead of the system's temporary folder.
  explicit TempFolder(const std::filesystem::path& parent);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;
  // Every name in the folder, hidden ones included.
  std::set<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace kestovar::testing
