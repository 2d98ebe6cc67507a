#include "host/drives/drive_kinds.h"

#include "host/drives/archived_drive.h"
#include "host/drives/diskette_drive.h"
#include "host/drives/folder_drive.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

enum class PathKind { kFolder, kImageFile, kDevice, kNothing };

PathKind KindOf(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_regular_file(status)) return PathKind::kImageFile;
  if (fs::is_block_file(status)) return PathKind::kDevice;
  if (!fs::exists(status)) return PathKind::kNothing;
  return PathKind::kFolder;
}

SectorOpener SectorsAt(const fs::path& path, const VolumeOpener& open) {
  return [open, path](fat::Access access) { return open(path, access); };
}

// A regular file holding a diskette image. Its bytes say what kind of image it is: a kind that
// holds the diskette in another form is decoded into memory (ArchivedDriveAt); a raw sector
// image is read and written in place.
std::unique_ptr<Drive> ImageFileDrive(const fs::path& path, const VolumeOpener& open) {
  if (std::unique_ptr<Drive> archived = ArchivedDriveAt(path)) return archived;
  return std::make_unique<DisketteDrive>(SectorsAt(path, open), DisketteDrive::Medium::kFixed);
}

// A path that held nothing at start. Until a diskette image or device appears there, it is a
// folder drive (not ready while there is no folder); from then on it is a diskette drive.
class AwaitedDrive : public Drive {
 public:
  AwaitedDrive(fs::path path, VolumeOpener open)
      : path_(std::move(path)), open_(std::move(open)), folder_(path_) {}

  std::unique_ptr<ByteSource> OpenFile(const std::string& shortName) override {
    return Now().OpenFile(shortName);
  }
  std::unique_ptr<ByteSink> CreateFile(const std::string& shortName) override {
    return Now().CreateFile(shortName);
  }
  std::vector<DirectoryEntry> ListFiles() override { return Now().ListFiles(); }
  std::optional<FreeSpace> GetFreeSpace() override { return Now().GetFreeSpace(); }
  std::optional<std::string> VolumeLabel() override { return Now().VolumeLabel(); }

 private:
  Drive& Now() {
    if (!diskette_) {
      const PathKind kind = KindOf(path_);
      if (kind == PathKind::kImageFile) diskette_ = ImageFileDrive(path_, open_);
      if (kind == PathKind::kDevice) {
        diskette_ = std::make_unique<DisketteDrive>(SectorsAt(path_, open_),
                                                    DisketteDrive::Medium::kRemovable);
      }
    }
    return diskette_ ? *diskette_ : static_cast<Drive&>(folder_);
  }

  fs::path path_;
  VolumeOpener open_;
  FolderDrive folder_;
  std::unique_ptr<Drive> diskette_;
};

}  // namespace

std::unique_ptr<Drive> DriveAt(const fs::path& path, VolumeOpener open) {
  switch (KindOf(path)) {
    case PathKind::kImageFile:
      return ImageFileDrive(path, open);
    case PathKind::kDevice:
      return std::make_unique<DisketteDrive>(SectorsAt(path, open),
                                             DisketteDrive::Medium::kRemovable);
    case PathKind::kNothing:
      return std::make_unique<AwaitedDrive>(path, std::move(open));
    case PathKind::kFolder:
      break;
  }
  return std::make_unique<FolderDrive>(path);
}

}  // namespace kestovar
