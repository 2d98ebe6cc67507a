#include "batch/image_drive.h"

#include "batch/label_name.h"
#include "host/folder_drives.h"

namespace kestovar {

std::unique_ptr<DriveService> OpenImageDrive(const std::filesystem::path& path) {
  return std::make_unique<FolderDrives>(std::map<char, std::filesystem::path>{{'A', path}}, 'A');
}

Text FileNameHeading(const std::filesystem::path& path) {
  // "disks/" names the folder "disks".
  const std::filesystem::path named = path.filename().empty() ? path.parent_path() : path;
  const bool folder = std::filesystem::is_directory(named);
  return LabelNameFrom(Cp437FromUtf8((folder ? named.filename() : named.stem()).string()));
}

}  // namespace kestovar
