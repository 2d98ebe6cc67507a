#include "batch/image_heading.h"

#include "batch/label_name.h"
#include "host/codepage/cp437.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

// "disks/" names the folder "disks".
fs::path Named(const fs::path& path) { return path.filename().empty() ? path.parent_path() : path; }

}  // namespace

Text FileNameHeading(const fs::path& path) {
  const fs::path named = Named(path);
  const bool folder = fs::is_directory(named);
  return LabelNameFrom(Cp437FromUtf8((folder ? named.filename() : named.stem()).string()));
}

std::optional<Text> VolumeHeading(Drive& drive) {
  const std::optional<std::string> label = drive.VolumeLabel();
  if (!label) return std::nullopt;
  return LabelNameFrom(*label);
}

}  // namespace kestovar
