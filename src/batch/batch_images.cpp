#include "batch/batch_images.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "batch/bad_arguments.h"
#include "batch/image_list.h"
#include "batch/image_search.h"
#include "batch/output_target.h"
#include "batch/report_file.h"
#include "files/input_file.h"
#include "files/linked_file.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

// strict: an image that is missing or cannot be read refuses the batch; otherwise it is the
// refused record of that image alone.
void CheckImages(const std::vector<std::string>& images, const fs::path& output,
                 const std::optional<fs::path>& report, bool strict) {
  if (report && SameFile(*report, output)) {
    throw BadArguments{report->string() + ": the report would replace the labels"};
  }
  // The output's file: a descriptor's (-o -) as well as a name's.
  const std::optional<struct stat> written = OutputStatus(output);
  for (const std::string& name : images) {
    const fs::path image(name);
    std::error_code error;
    struct stat status {};
    if (::stat(image.c_str(), &status) != 0) {
      if (!strict) continue;
      throw BadArguments{image.string() + ": no such image or folder"};
    }
    if (strict && ::access(image.c_str(), R_OK) != 0) {
      throw BadArguments{image.string() + ": " + std::strerror(errno)};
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

// A list read whole; a FIFO or a device is refused at once, never waited for.
std::string WholeList(const fs::path& name) {
  InputFile input = OpenInputFile(name);
  if (!input.file.Valid()) throw BadArguments{"--files-from " + input.refusal};
  std::string text;
  if (const int error = ReadToEnd(input.file.Get(), text)) {
    throw BadArguments{"--files-from " + name.string() + ": " + std::strerror(error)};
  }
  return text;
}

// The names of the --files-from list after the images given.
std::vector<std::string> AllImages(const BatchOptions& options,
                                   const BatchEnvironment& environment) {
  std::vector<std::string> images;
  for (const fs::path& image : options.images) images.push_back(image.native());
  if (!options.filesFrom) return images;
  const fs::path& name = *options.filesFrom;
  std::istringstream file;
  std::istream* list = environment.input;
  if (name != "-") {
    file.str(WholeList(name));
    list = &file;
  }
  if (list == nullptr) throw BadArguments{"--files-from -: no standard input"};
  std::vector<std::string> listed = ReadImageList(*list, options.nullSeparated);
  if (list->bad()) {
    throw BadArguments{"--files-from " + name.string() + ": " + std::strerror(errno)};
  }
  // No file name holds NUL: such a list came from find -print0, and each name would be cut
  // at its first NUL, the images after it passed over unsaid.
  if (!options.nullSeparated && std::ranges::any_of(listed, [](const std::string& listedName) {
        return listedName.find('\0') != std::string::npos;
      })) {
    throw BadArguments{"--files-from " + name.string() +
                       ": the names end in NUL; give --null for such a list"};
  }
  images.insert(images.end(), std::make_move_iterator(listed.begin()),
                std::make_move_iterator(listed.end()));
  if (images.empty()) throw BadArguments{"--files-from " + name.string() + ": names no image"};
  return images;
}

// With --recursive, each folder given in the place of the images found in it; one that holds
// none stays, to be refused as such.
std::vector<std::string> Walked(std::vector<std::string> given, bool recursive) {
  if (!recursive) return given;
  std::vector<std::string> images;
  for (std::string& path : given) {
    std::error_code error;
    std::vector<std::string> found;
    if (fs::is_directory(path, error)) found = ImagesUnder(path);
    if (found.empty()) {
      images.push_back(std::move(path));
    } else {
      std::move(found.begin(), found.end(), std::back_inserter(images));
    }
  }
  return images;
}

}  // namespace

bool SameStatus(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::vector<std::string> BatchImages(const BatchOptions& options,
                                     const BatchEnvironment& environment) {
  std::vector<std::string> images = Walked(AllImages(options, environment), options.recursive);
  // Standard output is no file that an image could be.
  CheckImages(images, options.output,
              options.report == fs::path(kStandardOutputReport) ? std::nullopt : options.report,
              options.strict);
  // Before the data folder is made: a refused output leaves everything as it was.
  if (std::string refusal =
          OutputRefusal(options.output, BatchInputs(options, environment, images));
      !refusal.empty()) {
    throw BadArguments{std::move(refusal)};
  }
  return images;
}

RunInputs BatchInputs(const BatchOptions& options, const BatchEnvironment& environment,
                      const std::vector<std::string>& images) {
  RunInputs inputs;
  for (const std::string& image : images) inputs.Add(image);
  if (options.filesFrom && *options.filesFrom != "-") inputs.Add(*options.filesFrom);
  if (options.filesFrom && *options.filesFrom == "-") {
    if (struct stat status{}; ::fstat(STDIN_FILENO, &status) == 0) inputs.Add(status);
  }
  if (options.params) inputs.Add(*options.params);
  // An earlier report read to skip what it lists stays: its records are not this run's.
  if (options.skipListed) inputs.Add(*options.skipListed);
  if (environment.dataFolder) inputs.Add(*environment.dataFolder / "INITIAL2");
  return inputs;
}

}  // namespace kestovar
