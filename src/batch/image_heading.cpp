#include "batch/image_heading.h"

#include "batch/label_name.h"
#include "host/codepage/cp437.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

// "disks/" names the folder "disks", and "." the folder it stands for.
fs::path Named(const fs::path& path) {
  std::error_code error;
  const fs::path whole = fs::absolute(path, error).lexically_normal();
  return whole.filename().empty() ? whole.parent_path() : whole;
}

}  // namespace

Text FileNameHeading(const fs::path& path) {
  const fs::path named = Named(path);
  std::error_code error;
  const bool folder = fs::is_directory(named, error);
  return LabelNameFrom(Cp437FromUtf8((folder ? named.filename() : named.stem()).string()));
}

}  // namespace kestovar
