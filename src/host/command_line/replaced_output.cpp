#include "host/command_line/replaced_output.h"

#include <cstring>

#include "drawing/replacing_picture.h"
#include "host/io/replacement_refusal.h"

namespace kestovar {

std::string ReplacedOutputRefusal(const std::filesystem::path& path) {
  const ReplacementRefusal refusal = RefusalToReplace(path);
  if (refusal.error == 0) return "";
  std::string line = path.string() + ": " + std::strerror(refusal.error);
  if (refusal.readOnlyMode) line += " (a read-only file is never replaced)";
  return line;
}

std::string ReplacedPictureRefusal(const std::filesystem::path& path,
                                   drawing::OutputFormat format) {
  if (std::string refusal = ReplacedOutputRefusal(path); !refusal.empty()) return refusal;
  for (const std::filesystem::path& page :
       drawing::PagesStanding(drawing::LinkedFile(path), format, 2)) {
    if (std::string refusal = ReplacedOutputRefusal(page); !refusal.empty()) return refusal;
  }
  return "";
}

}  // namespace kestovar
