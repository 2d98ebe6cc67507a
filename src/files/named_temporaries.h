#pragma once

#include <filesystem>

namespace kestovar {

// A temporary file that has a name for a while (where the file system makes none without one,
// and between its link and its rename into place): known to the signal handlers until it is
// gone, so that a signal that ends the process removes it. A fixed table, which the handlers
// read; a name it cannot hold is left to its owner alone.
class NamedTemporary {
 public:
  NamedTemporary() = default;
  explicit NamedTemporary(const std::filesystem::path& path);
  // Forgets the name; the file stays as it is.
  ~NamedTemporary();
  NamedTemporary(NamedTemporary&& other) noexcept;
  NamedTemporary& operator=(NamedTemporary&& other) noexcept;

 private:
  int slot_ = -1;
};

// Removes every file in the table. Async-signal-safe: unlink(2) alone.
void RemoveTemporaryFiles();

}  // namespace kestovar
