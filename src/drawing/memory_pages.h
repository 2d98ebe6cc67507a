#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "drawing/page_files.h"
#include "files/unique_fd.h"

namespace kestovar::drawing {

// Pages drawn into memory, each a file of its own that has no name anywhere (memfd): for a
// picture that goes to a descriptor, or one read back before anything is written.
class MemoryPages final : public PageFiles {
 public:
  // name: what the messages call the picture.
  explicit MemoryPages(std::filesystem::path name);

  int Page(int page) override;
  std::filesystem::path Name(int page) const override;
  // The bytes drawn on the page. Throws DrawingError.
  std::string Read(int page);

 private:
  std::filesystem::path name_;
  std::mutex mutex_;
  std::map<int, UniqueFd> pages_;
};

}  // namespace kestovar::drawing
