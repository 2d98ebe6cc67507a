#pragma once

#include <filesystem>

namespace kestovar::drawing {

// Where a picture's pages are written: an open, empty file for each, handed to the drawing,
// which never opens a file by name.
class PageFiles {
 public:
  // Page n's file, made when first asked for: the thread that hands out the pages asks first,
  // in page order, and the threads that draw them later. Throws DrawingError.
  virtual int Page(int page) = 0;
  // What the messages call page n: the file the user asked for.
  virtual std::filesystem::path Name(int page) const = 0;

 protected:
  ~PageFiles() = default;
};

}  // namespace kestovar::drawing
