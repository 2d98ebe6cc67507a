/*
 * Draws each page of a picture into a ReplacingFile of its own and puts them in place together at
 * the end. Page opens a page's file on first request and hands out the same descriptor afterwards;
 * Commit renames the pages in order and then clears away later ones. Both hold the mutex, as they
 * share the map of pages.
 */
#include "drawing/replacing_picture.h"

#include <cerrno>
#include <system_error>

#include "drawing/drawing_error.h"
#include "files/linked_file.h"

namespace kestovar::drawing {

namespace fs = std::filesystem;

// linked_ is worked out from named_, as target is already moved from; named_ must stay declared
// before it.
ReplacingPicture::ReplacingPicture(fs::path target, OutputFormat format, RunInputs inputs)
    : named_(std::move(target)),
      linked_(LinkedFile(named_)),
      format_(format),
      inputs_(std::move(inputs)) {}

ReplacingPicture::~ReplacingPicture() = default;

fs::path ReplacingPicture::Name(int page) const {
  return page <= 1 ? named_ : PageFilePath(linked_, page);
}

int ReplacingPicture::Page(int page) {
  const std::lock_guard lock(mutex_);
  // The lookup inserts an empty entry, which both handlers erase: Commit calls through every entry
  // it reaches, and a later request can try again.
  std::unique_ptr<ReplacingFile>& file = pages_[page];
  if (file) return file->Descriptor();
  try {
    file = std::make_unique<ReplacingFile>(Name(page), inputs_);
  } catch (const TargetRefused& refused) {
    pages_.erase(page);
    DrawingError failure(refused.what());
    errno = refused.Error();
    throw failure;
  } catch (const std::system_error& failure) {
    pages_.erase(page);
    DrawingError error("cannot write " + Name(page).string() + ": " + failure.code().message());
    // Set last, since building the message may change errno.
    errno = failure.code().value();
    throw error;
  }
  return file->Descriptor();
}

std::error_code ReplacingPicture::Commit(int pages) {
  const std::lock_guard lock(mutex_);
  for (auto& [page, file] : pages_) {
    // The map is in page order, so the rest are later pages too; the clear below drops them
    // uncommitted.
    if (page > pages) break;
    if (const int error = file->Commit()) return {error, std::generic_category()};
  }
  pages_.clear();
  RemovePagesAfter(linked_, format_, pages, inputs_);
  return {};
}

TargetRefusal RefusalToReplacePicture(const fs::path& target, OutputFormat format,
                                      const RunInputs& inputs, int firstLaterPage,
                                      const std::optional<WrittenFile>& written) {
  if (Target first = CheckTarget(target, inputs, Writing::kReplacing, written); first.refusal) {
    return first.refusal;
  }
  for (const fs::path& page : PagesStanding(LinkedFile(target), format, firstLaterPage)) {
    // Page 1 was checked above with `written`, which this check goes without.
    if (page == LinkedFile(target)) continue;
    if (Target later = CheckTarget(page, inputs, Writing::kReplacing); later.refusal) {
      return later.refusal;
    }
  }
  return {};
}

}  // namespace kestovar::drawing
