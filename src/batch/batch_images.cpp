#include "batch/batch_images.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "batch/bad_arguments.h"
#include "batch/image_list.h"
#include "batch/output_target.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

// Whether the two names are one file, or would be once the first is written.
bool SameFile(const fs::path& one, const fs::path& other) {
  std::error_code error;
  if (fs::equivalent(one, other, error)) return true;
  return fs::absolute(one, error).lexically_normal() ==
         fs::absolute(other, error).lexically_normal();
}

void CheckImages(const std::vector<fs::path>& images, const fs::path& output,
                 const std::optional<fs::path>& report) {
  if (report && SameFile(*report, output)) {
    throw BadArguments{report->string() + ": the report would replace the labels"};
  }
  // The output's file: a descriptor's (-o -) as well as a name's.
  const std::optional<struct stat> written = OutputStatus(output);
  for (const fs::path& image : images) {
    std::error_code error;
    struct stat status {};
    if (::stat(image.c_str(), &status) != 0) {
      throw BadArguments{image.string() + ": no such image or folder"};
    }
    // Replacing an image with its own labels, or adding them to it, would lose the diskette.
    if (written && SameStatus(status, *written)) {
      throw BadArguments{output.string() + ": the output would replace an image of the batch"};
    }
    if (report && fs::equivalent(image, *report, error)) {
      throw BadArguments{report->string() + ": the report would replace an image of the batch"};
    }
    if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode)) {
      throw BadArguments{image.string() + ": not an image, a folder or a block device"};
    }
  }
}

// The names of the --files-from list after the images given.
std::vector<fs::path> AllImages(const BatchOptions& options, const BatchEnvironment& environment) {
  std::vector<fs::path> images = options.images;
  if (!options.filesFrom) return images;
  const fs::path& name = *options.filesFrom;
  std::ifstream file;
  std::istream* list = environment.input;
  if (name != "-") {
    file.open(name, std::ios::binary);
    if (!file) throw BadArguments{"--files-from " + name.string() + ": " + std::strerror(errno)};
    list = &file;
  }
  if (list == nullptr) throw BadArguments{"--files-from -: no standard input"};
  const std::vector<fs::path> listed = ReadImageList(*list, options.nullSeparated);
  if (list->bad()) {
    throw BadArguments{"--files-from " + name.string() + ": " + std::strerror(errno)};
  }
  // No file name holds NUL: such a list came from find -print0, and each name would be cut
  // at its first NUL, the images after it passed over unsaid.
  if (!options.nullSeparated && std::ranges::any_of(listed, [](const fs::path& listedName) {
        return listedName.native().find('\0') != std::string::npos;
      })) {
    throw BadArguments{"--files-from " + name.string() +
                       ": the names end in NUL; give --null for such a list"};
  }
  images.insert(images.end(), listed.begin(), listed.end());
  if (images.empty()) throw BadArguments{"--files-from " + name.string() + ": names no image"};
  return images;
}

}  // namespace

bool SameStatus(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::vector<fs::path> BatchImages(const BatchOptions& options,
                                  const BatchEnvironment& environment) {
  std::vector<fs::path> images = AllImages(options, environment);
  CheckImages(images, options.output, options.report);
  // Before the data folder is made: a refused output leaves everything as it was.
  if (std::string refusal = OutputRefusal(options.output); !refusal.empty()) {
    throw BadArguments{std::move(refusal)};
  }
  return images;
}

}  // namespace kestovar
