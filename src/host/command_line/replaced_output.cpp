/*
 * Turns a refusal to replace an output file into one printable line, or an empty one when nothing
 * stands in the way. The plain-file and picture checks share the wording and differ in where the
 * refusal and the path come from.
 */
#include "host/command_line/replaced_output.h"

#include <cstring>

#include "drawing/replacing_picture.h"
#include "host/io/replacement_refusal.h"

namespace kestovar {
namespace {

std::string Line(const std::filesystem::path& path, const ReplacementRefusal& refusal) {
  if (refusal.error == 0) return "";
  std::string line = path.string() + ": " + std::strerror(refusal.error);
  // The note follows the system's error text, so readOnlyMode shows only together with a nonzero
  // error.
  if (refusal.readOnlyMode) line += " (a read-only file is never replaced)";
  return line;
}

}  // namespace

std::string ReplacedOutputRefusal(const std::filesystem::path& path) {
  return Line(path, RefusalToReplace(path));
}

std::string ReplacedPictureRefusal(const std::filesystem::path& path,
                                   drawing::OutputFormat format) {
  const drawing::PictureRefusal refused = drawing::RefusalToReplacePicture(path, format);
  return Line(refused.file, refused.refusal);
}

}  // namespace kestovar
