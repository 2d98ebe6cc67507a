#include "batch/image_drive.h"

#include "batch/label_name.h"
#include "fat/fat_error.h"
#include "fat/volume_label.h"
#include "host/codepage/cp437.h"
#include "host/drives/folder_drives.h"
#include "host/drives/image_check.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

// "disks/" names the folder "disks".
fs::path Named(const fs::path& path) { return path.filename().empty() ? path.parent_path() : path; }

// The label's own bytes, but for the control codes: in the heading they would reach the
// printer as commands of its own.
Text WithoutControlCodes(Text label) {
  constexpr int kFirstPrintable = 32;
  constexpr int kDelete = 127;
  for (char& byte : label) {
    if (Code(byte) < kFirstPrintable || Code(byte) == kDelete) byte = '?';
  }
  return label;
}

}  // namespace

std::string ImageRefusal(const fs::path& path) {
  std::string problem = ImageProblem(path);
  // The check names the image first; the batch's report names it already.
  const std::string name = "'" + path.string() + "' ";
  if (problem.starts_with(name)) problem.erase(0, name.size());
  if (problem.starts_with("is ")) problem.erase(0, 3);
  return problem;
}

std::unique_ptr<DriveService> OpenImageDrive(const fs::path& path) {
  return std::make_unique<FolderDrives>(std::map<char, fs::path>{{'A', path}}, 'A');
}

Text FileNameHeading(const fs::path& path) {
  const fs::path named = Named(path);
  const bool folder = fs::is_directory(named);
  return LabelNameFrom(Cp437FromUtf8((folder ? named.filename() : named.stem()).string()));
}

std::optional<Text> VolumeHeading(const fs::path& path) {
  if (fs::is_directory(path)) return std::nullopt;
  try {
    const std::string label = fat::VolumeLabelOf(path);
    if (label.empty()) return std::nullopt;
    return LabelNameFrom(WithoutControlCodes(label));
  } catch (const fat::Error&) {
    // The label job finds the volume's fault and refuses the image for it.
    return std::nullopt;
  }
}

}  // namespace kestovar
