#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "drawing/output_format.h"
#include "drawing/page_files.h"
#include "files/replacing_file.h"
#include "files/run_inputs.h"
#include "files/target_check.h"

namespace kestovar::drawing {

// A picture that takes the place of an earlier one of the same name only once it is complete,
// so that a drawing that fails, or is given up, leaves the earlier picture as it was. Each page
// is a target of its own (see ReplacingFile): page 1 the file named, a PNG's or SVG's page n
// the same name with "-n" before the extension, beside the file a link leads to. Each is
// checked when it is first drawn, and drawn into a temporary file that Commit puts in place.
class ReplacingPicture final : public PageFiles {
 public:
  // inputs: the files the run reads, never replaced.
  ReplacingPicture(std::filesystem::path target, OutputFormat format, RunInputs inputs = {});
  // Without a Commit, removes the temporary pages. Drop the document that draws into them
  // first, so that it writes no more.
  ~ReplacingPicture();
  ReplacingPicture(const ReplacingPicture&) = delete;
  ReplacingPicture& operator=(const ReplacingPicture&) = delete;

  // A page that may not be replaced throws DrawingError with its one line (errno set).
  int Page(int page) override;
  std::filesystem::path Name(int page) const override;

  // Puts the pages drawn in place of the target's, then removes the target's pages after
  // `pages` that an earlier, longer picture left (see RemovePagesAfter). A rename that fails
  // leaves the pages after it as they were; its error is returned.
  std::error_code Commit(int pages);

 private:
  std::filesystem::path named_;   // page 1 as the user wrote it
  std::filesystem::path linked_;  // beside which the later pages stand
  OutputFormat format_;
  RunInputs inputs_;
  std::mutex mutex_;  // the threads that draw ask for their pages
  std::map<int, std::unique_ptr<ReplacingFile>> pages_;
};

// The first file of a picture that a drawing of it may not replace: the file named, then a
// PNG's or SVG's later pages from firstLaterPage on that stand beside the file it stands for.
// Empty when every one may be.
// written: page 1 as this writer last left it (see WrittenFile).
TargetRefusal RefusalToReplacePicture(const std::filesystem::path& target, OutputFormat format,
                                      const RunInputs& inputs, int firstLaterPage = 2,
                                      const std::optional<WrittenFile>& written = std::nullopt);

}  // namespace kestovar::drawing
