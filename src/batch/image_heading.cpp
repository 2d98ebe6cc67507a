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

Text VolumeLabelHeading(Text label) {
  // The label's own bytes, but for the control codes: in the heading they would reach the
  // printer as commands of its own.
  constexpr int kFirstPrintable = 32;
  constexpr int kDelete = 127;
  for (char& byte : label) {
    if (Code(byte) < kFirstPrintable || Code(byte) == kDelete) byte = '?';
  }
  return LabelNameFrom(label);
}

Text FileNameHeading(const fs::path& path) {
  const fs::path named = Named(path);
  std::error_code error;
  const bool folder = fs::is_directory(named, error);
  return LabelNameFrom(Cp437FromUtf8((folder ? named.filename() : named.stem()).string()));
}

}  // namespace kestovar
