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

// "disks/" names the folder "disks", and "." the folder it stands for.
fs::path Named(const fs::path& path) {
  std::error_code error;
  const fs::path whole = fs::absolute(path, error).lexically_normal();
  return whole.filename().empty() ? whole.parent_path() : whole;
}

}  // namespace

std::string ImageRefusal(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    // Worded as for an image that cannot be read, not as a damaged diskette.
    fs::directory_iterator(path, error);
    return error ? "cannot be read: " + error.message() : "";
  }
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
  std::error_code error;
  const bool folder = fs::is_directory(named, error);
  return LabelNameFrom(Cp437FromUtf8((folder ? named.filename() : named.stem()).string()));
}

std::optional<Text> VolumeLabel(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return std::nullopt;
  try {
    std::string label = fat::VolumeLabelOf(path);
    if (label.empty()) return std::nullopt;
    return label;
  } catch (const fat::Error&) {
    // The label job finds the volume's fault and refuses the image for it.
    return std::nullopt;
  }
}

std::optional<Text> VolumeHeading(const fs::path& path) {
  if (std::optional<Text> label = VolumeLabel(path)) return LabelNameFrom(*label);
  return std::nullopt;
}

}  // namespace kestovar
