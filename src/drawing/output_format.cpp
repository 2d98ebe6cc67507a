/*
 * Tells a picture's format from its path, names its page files, and finds or removes those on
 * disk. Both searches build names with PageFilePath and count up until one is missing, so a gap in
 * the numbers ends them. A PDF is a single file, so neither looks for later pages of it.
 */
#include "drawing/output_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "drawing/drawn_picture.h"
#include "files/target_check.h"
#include "files/unique_fd.h"

namespace kestovar::drawing {

std::optional<OutputFormat> FormatOfPath(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".pdf") return OutputFormat::kPdf;
  if (extension == ".png") return OutputFormat::kPng;
  if (extension == ".svg") return OutputFormat::kSvg;
  return std::nullopt;
}

std::filesystem::path PageFilePath(const std::filesystem::path& path, int page) {
  if (page <= 1) return path;
  std::filesystem::path numbered = path;
  numbered.replace_filename(path.stem().string() + "-" + std::to_string(page) +
                            path.extension().string());
  return numbered;
}

std::vector<std::filesystem::path> PagesStanding(const std::filesystem::path& path,
                                                 OutputFormat format, int firstPage) {
  std::vector<std::filesystem::path> pages;
  std::error_code error;
  // The link itself is looked at, not its target, so a dangling link counts as standing.
  if (firstPage <= 1 && std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
    pages.push_back(path);
  }
  if (format == OutputFormat::kPdf) return pages;
  for (int page = std::max(firstPage, 2);; ++page) {
    std::filesystem::path later = PageFilePath(path, page);
    if (!std::filesystem::exists(std::filesystem::symlink_status(later, error))) return pages;
    pages.push_back(std::move(later));
  }
}

void RemovePagesAfter(const std::filesystem::path& path, OutputFormat format, int lastPage,
                      const RunInputs& inputs) {
  if (format == OutputFormat::kPdf) return;
  // Starts at page 2 at the earliest, so the file at path itself stays even when lastPage is 0.
  for (int page = std::max(lastPage, 1) + 1;; ++page) {
    const std::filesystem::path stale = PageFilePath(path, page);
    struct stat status {};
    if (::lstat(stale.c_str(), &status) != 0) return;
    // A page left in place does not end the run: after lastPage 2, a refused page 3 is passed over
    // and page 4 still looked at.
    if (!S_ISREG(status.st_mode) || CheckTarget(stale, inputs, Writing::kReplacing).refusal) {
      continue;
    }
    // Another file may have taken the name since lstat: a link fails to open, a FIFO does not
    // block, and a different device or inode skips the unlink.
    const UniqueFd file(::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (file.Valid() && ::fstat(file.Get(), &opened) == 0 && opened.st_ino == status.st_ino &&
        opened.st_dev == status.st_dev && DrawnHere(file.Get(), format)) {
      ::unlink(stale.c_str());
    }
  }
}

}  // namespace kestovar::drawing
