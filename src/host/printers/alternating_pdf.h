#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>

#include "drawing/pdf_join.h"
#include "host/io/temporary_files.h"

namespace kestovar {

// The file of a printer that draws a PDF, with the version before it kept under a hidden name
// beside it. A new version is written over the one before the last, from where the two
// differ (the final pages' bytes only grow), and swapped with the target in one step: the
// target is always a whole picture, and a version costs its new bytes, not the whole file.
// Where the file system cannot swap two names, each version is written whole and renamed
// over the target.
class AlternatingPdf {
 public:
  explicit AlternatingPdf(std::filesystem::path target);
  // Removes the hidden version.
  ~AlternatingPdf();
  AlternatingPdf(const AlternatingPdf&) = delete;
  AlternatingPdf& operator=(const AlternatingPdf&) = delete;

  // Puts the version in place of the target: 0, or why it could not (an errno), the target
  // then as it was.
  int Publish(const drawing::GrowingPdf::Version& version);
  // The versions to come share no bytes with those written: the PDF began anew.
  void Forget();

 private:
  // A version this printer wrote: the file, and how much of it is final pages.
  struct Written {
    dev_t device = 0;
    ino_t inode = 0;
    std::size_t size = 0;
    std::size_t kept = 0;
  };

  int WriteSpare(int folder, const drawing::GrowingPdf::Version& version);
  void TakeSpare(int folder);
  void DropSpare(int folder);

  std::filesystem::path target_;
  std::optional<LockedTemporary> spare_;  // the version to be written over
  std::size_t spareKept_ = 0;             // of the spare's bytes, those of final pages
  std::optional<Written> published_;      // the version at the target
};

}  // namespace kestovar
