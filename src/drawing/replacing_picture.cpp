#include "drawing/replacing_picture.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

namespace kestovar::drawing {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& target) {
  return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// Page 1's temporary file beside the target, created and locked, and what is left of killed
// writers removed first. Where the folder cannot be written, only a name: the drawing that
// opens it then reports why.
fs::path LockedTemporaryBeside(const fs::path& target, LockedTemporary& locked) {
  const std::string extension = target.extension().string();
  UniqueFd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) {
    RemoveLeftoverTemporaries(folder.Get());
    try {
      locked = CreateLockedTemporary(folder.Get(), extension);
      locked.file.Reset();  // the drawing opens it by its name
      return target.parent_path() / locked.name;
    } catch (const std::system_error&) {
    }
  }
  std::random_device source;
  char name[32];
  std::snprintf(name, sizeof name, ".kestovar-%08x%04x", source(), source() & 0xFFFF);
  fs::path temporary = target.parent_path() / (name + extension);
  locked.known = std::make_unique<TemporaryFile>(temporary, TemporaryFile::kPages);
  return temporary;
}

void RemoveFile(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

// A rename that a signal interrupted has not happened and is made again.
int Rename(const fs::path& from, const fs::path& to) {
  while (::rename(from.c_str(), to.c_str()) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

fs::path LinkedFile(fs::path path) {
  // As many links as the kernel follows in one name; a loop ends there.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path to = fs::read_symlink(path, error);
    if (error) break;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return path;
}

PictureRefusal RefusalToReplacePicture(const fs::path& target, OutputFormat format,
                                       int firstLaterPage) {
  if (ReplacementRefusal refusal = RefusalToReplace(target); refusal.error != 0) {
    return {target, refusal};
  }
  for (const fs::path& page : PagesStanding(LinkedFile(target), format, firstLaterPage)) {
    if (ReplacementRefusal refusal = RefusalToReplace(page); refusal.error != 0) {
      return {page, refusal};
    }
  }
  return {};
}

ReplacingPicture::ReplacingPicture(fs::path target, OutputFormat format)
    : target_(LinkedFile(std::move(target))),
      format_(format),
      temporary_(LockedTemporaryBeside(target_, locked_)) {}

// The pages are written in order from the first drawn, so the first one missing ends them.
// Page 1 goes first: its lock holds for the others, and a page without it is free for anyone
// to remove.
ReplacingPicture::~ReplacingPicture() {
  if (committed_) return;
  RemoveFile(temporary_);
  for (int page = std::max(firstPage_, 2); fs::exists(PageFilePath(temporary_, page)); ++page) {
    RemoveFile(PageFilePath(temporary_, page));
  }
}

void ReplacingPicture::DrawFromPage(int page) {
  firstPage_ = page;
  if (locked_.known) locked_.known->DrawnFrom(page);
}

std::error_code ReplacingPicture::Commit(int pages) {
  committed_ = true;
  for (int page = pages; page >= firstPage_; --page) {
    if (const int error = Rename(PageFilePath(temporary_, page), PageFilePath(target_, page))) {
      for (; page >= std::max(firstPage_, 2); --page) RemoveFile(PageFilePath(temporary_, page));
      RemoveFile(temporary_);
      return std::error_code(error, std::generic_category());
    }
    if (locked_.known) locked_.known->PutInPlaceFrom(page);
  }
  // Page 1 holds the lock: it goes last.
  if (firstPage_ > 1) RemoveFile(temporary_);
  locked_.lock.Reset();
  RemovePagesAfter(target_, format_, pages);
  return {};
}

std::string ReplacingPicture::Named(std::string_view message) const {
  // Page n of the temporary files and of the target differ in their stem alone, and the
  // temporary stem is found nowhere else.
  const std::string temporary = temporary_.stem().string();
  const std::string target = target_.stem().string();
  std::string named(message);
  for (std::size_t at = named.find(temporary); at != std::string::npos;
       at = named.find(temporary, at + target.size())) {
    named.replace(at, temporary.size(), target);
  }
  return named;
}

}  // namespace kestovar::drawing
