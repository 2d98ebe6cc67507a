#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/io/unique_fd.h"

namespace kestovar {

// The hidden files that stand in for an output until it is complete, beside it in its folder:
// ".kestovar-" and twelve hex digits, then for a picture its extension (page n of a PNG or
// SVG with "-n" before the extension, as any picture's pages). A writer keeps its temporary
// file locked until it is renamed or removed; the lock of a picture's page 1 holds for all its
// pages.
//
// The temporary files being written, so that a signal that ends the process can remove them:
// a fixed table, which the signal handlers read. A picture's entry is its page 1; its later
// pages are found by their names from the first one drawn after page 1, the first one missing
// ending them. A file the table cannot hold (full, or a path too long) is left to its owner
// alone.
class TemporaryFile {
 public:
  enum Kind { kOneFile, kPages };
  explicit TemporaryFile(const std::filesystem::path& path, Kind kind = kOneFile);
  // Forgets the file; it stays as it is.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // A picture whose pages 2 to page-1 are not drawn: its later pages start at `page`.
  void DrawnFrom(int page);
  // Only the pages before `page` are still temporary: the later ones have been put in place.
  void PutInPlaceFrom(int page);
  bool Registered() const { return slot_ >= 0; }

 private:
  int slot_;
};

struct LockedTemporary {
  UniqueFd file;  // open for writing
  UniqueFd lock;  // holds the lock, also once file is closed
  std::string name;
  // Known to the signal handlers from the moment the file is there.
  std::unique_ptr<TemporaryFile> known;
};

// A new temporary file in the open folder, extension "" or a picture's (".pdf"), a picture's
// page 1 with its pages. 0666 lets the umask decide its permissions, as for any file the user
// creates. Throws std::system_error.
LockedTemporary CreateLockedTemporary(int folder, std::string_view extension = "");

// Removes what writers that were killed left in the folder: each temporary file whose lock is
// free, a picture's later pages with its page 1, and later pages whose page 1 is gone.
void RemoveLeftoverTemporaries(int folder);

// Removes every file in the table, a picture with its pages. Async-signal-safe: unlink(2) alone.
void RemoveTemporaryFiles();

}  // namespace kestovar
