/*
 * Finds files that hold diskettes by reading their first bytes, whatever their names say. The
 * search through a whole tree and the look into a single folder both rest on the same byte test,
 * for which a file that cannot be opened counts as no match.
 */
#include "batch/image_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "archive/diskette_file.h"
#include "batch/version_order.h"
#include "files/unique_fd.h"

namespace kestovar {

namespace fs = std::filesystem;

bool HoldsDisketteBytes(const fs::path& file, bool imagesOnly) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.Valid()) return false;
  std::array<std::uint8_t, archive::kKindBytes> head{};
  std::size_t filled = 0;
  // One read may return fewer bytes than asked for. A file shorter than the array is judged on the
  // filled part alone, not on the zeros after it.
  while (filled < head.size()) {
    const ssize_t got = ::read(fd.Get(), head.data() + filled, head.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  const auto bytes = std::span<const std::uint8_t>(head).first(filled);
  return imagesOnly ? archive::IsDisketteImage(bytes) : archive::MayHoldDiskettes(bytes);
}

std::vector<std::string> ImagesUnder(const fs::path& folder) {
  std::vector<std::string> images;
  std::error_code error;
  for (fs::recursive_directory_iterator
           walk(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && walk != end; walk.increment(error)) {
    // Kept apart from the walk's error, so that one file whose type cannot be read does not end
    // the walk.
    std::error_code kind;
    if (walk->is_regular_file(kind) && HoldsDisketteBytes(walk->path())) {
      images.push_back(walk->path().native());
    }
  }
  std::sort(images.begin(), images.end(), VersionLess);
  return images;
}

bool HoldsImageFiles(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code kind;
    // Smaller than a boot sector: no diskette's image, and most of a folder drive's files.
    if (entry->is_regular_file(kind) && entry->file_size(kind) >= 512 &&
        HoldsDisketteBytes(entry->path(), true)) {
      return true;
    }
  }
  return false;
}

}  // namespace kestovar
