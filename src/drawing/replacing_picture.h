#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "drawing/output_format.h"
#include "host/io/replacement_refusal.h"
#include "host/io/temporary_files.h"
#include "host/io/unique_fd.h"

namespace kestovar::drawing {

// A picture that takes the place of an earlier one of the same name only once it is complete,
// so that a drawing that fails, or is given up, leaves the earlier picture as it was. Its pages
// are drawn into hidden temporary files beside the target, with the target's extension so that
// nobody takes them for labels (.kestovar-XXXXXXXXXXXX.pdf; a PNG's or SVG's later pages with
// "-n" before the extension, as any picture's), and renamed over the target's pages by Commit.
// Until then a signal that ends the process removes them (see RemoveTemporaryFiles), and page
// 1 stays locked, so that a later picture or save in the folder, which removes what killed
// writers left there, leaves them alone.
class ReplacingPicture {
 public:
  // A target that is a symbolic link stands for the file it points to, which is replaced.
  ReplacingPicture(std::filesystem::path target, OutputFormat format);
  // Without a Commit, removes the temporary pages. Drop the document that draws into them
  // first, so that it writes no more.
  ~ReplacingPicture();
  ReplacingPicture(const ReplacingPicture&) = delete;
  ReplacingPicture& operator=(const ReplacingPicture&) = delete;

  // Where the document is to be drawn: page 1's temporary file.
  const std::filesystem::path& Temporary() const { return temporary_; }

  // For a PNG or SVG whose pages before `page` are in place from an earlier drawing: only the
  // pages from it on are drawn, and replace the target's.
  void DrawFromPage(int page);

  // Renames the pages drawn (1, or DrawFromPage's page, to pages) over the target's, the last
  // first so that page 1, which holds the lock, goes last (or is removed, when it was not
  // drawn); then removes the target's pages after them that an earlier, longer picture left. A
  // rename that fails leaves the pages after it in place and removes the temporary ones up to it;
  // its error is returned.
  std::error_code Commit(int pages);

  // A drawing's message with the target's names for the temporary files: what the user asked
  // to be written.
  std::string Named(std::string_view message) const;

 private:
  std::filesystem::path target_;
  OutputFormat format_;
  LockedTemporary locked_;  // page 1's lock, and its entry for the signal handlers
  std::filesystem::path temporary_;
  int firstPage_ = 1;
  bool committed_ = false;
};

// The first file of a picture that a drawing of it may not replace or remove (see
// RefusalToReplace): the file named, then a PNG's or SVG's later pages from firstLaterPage on
// that stand beside the file it stands for. An error of 0 when every one may be.
struct PictureRefusal {
  std::filesystem::path file;
  ReplacementRefusal refusal;
};
PictureRefusal RefusalToReplacePicture(const std::filesystem::path& target, OutputFormat format,
                                       int firstLaterPage = 2);

// The file a name stands for: a symbolic link followed to its end, so that an output replaced
// by renaming lands where the link points instead of replacing the link. Any other name, and
// a link that cannot be read, is returned as it is.
std::filesystem::path LinkedFile(std::filesystem::path path);

}  // namespace kestovar::drawing
