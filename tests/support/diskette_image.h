#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace kestovar::testing {

// Runs a shell command line and gives back its output; throws when it fails.
std::string RunTool(const std::string& command);
// The command line's exit status, its output dropped.
int ToolStatus(const std::string& command);
// The text as one word for the shell.
std::string Quote(const std::string& text);

// A diskette image in a temporary folder of its own, made and changed by mtools and
// dosfstools as a user would make one.
class DisketteImage {
 public:
  // format: mformat's options for the format, e.g. "-f 1440"; empty leaves the file unmade.
  explicit DisketteImage(const std::string& format = "-f 1440");

  const std::filesystem::path& Path() const { return path_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  std::string Image() const { return Quote(path_.string()); }

  // An mtools command on the image: Mtool("mattrib", "+h ::SECRET.TXT").
  std::string Mtool(const std::string& tool, const std::string& arguments) const;
  void Add(const std::string& name, const std::string& content) const;  // mcopy
  std::string Type(const std::string& name) const;                      // mtype
  // mtools' own count of the bytes free.
  std::uint64_t BytesFree() const;

  std::string Bytes() const;
  // Alters the image in place, as damage at a known offset would.
  void Patch(std::size_t offset, const std::string& bytes) const;
  // Sets one entry of the first FAT of a FAT12 image with one reserved sector, as damage to a
  // cluster chain would.
  void SetFat12Entry(std::size_t cluster, unsigned value) const;
  void Truncate(std::uintmax_t size) const;
  // fsck.fat's verdict, changing nothing: true when the volume is clean.
  bool Clean() const;

 private:
  TempFolder folder_;
  std::filesystem::path path_;
};

}  // namespace kestovar::testing
