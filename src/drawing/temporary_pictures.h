#pragma once

#include <filesystem>

namespace kestovar::drawing {

// The temporary pictures being drawn, so that a signal that ends the process can remove them:
// a fixed table, which the signal handlers read. An entry is a picture's page 1; its later
// pages are found by their names (page n with "-n" before the extension), the first one
// missing ending them. A picture the table cannot hold (full, or a path too long) is left to
// its owner alone.
class TemporaryPicture {
 public:
  explicit TemporaryPicture(const std::filesystem::path& firstPage);
  // Forgets the picture; its files stay as they are.
  ~TemporaryPicture();
  TemporaryPicture(const TemporaryPicture&) = delete;
  TemporaryPicture& operator=(const TemporaryPicture&) = delete;

  // The pages before `page` are no longer temporary: they have been put in place.
  void PutInPlaceBefore(int page);
  bool Registered() const { return slot_ >= 0; }

 private:
  int slot_;
};

// Removes the pages of every picture in the table. Async-signal-safe: unlink(2) alone.
void RemoveTemporaryPictures();

}  // namespace kestovar::drawing
