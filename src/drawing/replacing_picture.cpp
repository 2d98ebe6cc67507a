#include "drawing/replacing_picture.h"

#include <cstdio>
#include <random>

namespace kestovar::drawing {
namespace {

namespace fs = std::filesystem;

fs::path TemporaryBeside(const fs::path& target) {
  std::random_device source;
  char name[32];
  std::snprintf(name, sizeof name, ".kestovar-%08x%04x", source(), source() & 0xFFFF);
  return target.parent_path() / (name + target.extension().string());
}

void RemoveFile(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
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

ReplacingPicture::ReplacingPicture(fs::path target, OutputFormat format)
    : target_(LinkedFile(std::move(target))),
      format_(format),
      temporary_(TemporaryBeside(target_)) {}

// The pages are written in order, so the first one missing ends them.
ReplacingPicture::~ReplacingPicture() {
  if (committed_) return;
  RemoveFile(PageFilePath(temporary_, firstPage_));
  for (int page = firstPage_ + 1; fs::exists(PageFilePath(temporary_, page)); ++page) {
    RemoveFile(PageFilePath(temporary_, page));
  }
}

void ReplacingPicture::DrawFromPage(int page) {
  firstPage_ = page;
  known_.PutInPlaceBefore(page);
}

std::error_code ReplacingPicture::Commit(int pages) {
  committed_ = true;
  for (int page = firstPage_; page <= pages; ++page) {
    std::error_code failure;
    fs::rename(PageFilePath(temporary_, page), PageFilePath(target_, page), failure);
    if (failure) {
      for (; page <= pages; ++page) RemoveFile(PageFilePath(temporary_, page));
      return failure;
    }
    known_.PutInPlaceBefore(page + 1);
  }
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
