#include "host/drives/archived_drive.h"

#include <sys/stat.h>

#include <mutex>

#include "archive/diskette_file.h"
#include "fat/volume.h"
#include "host/drives/diskette_drive.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

SectorOpener HeldSectors(std::shared_ptr<const archive::SectorImage> image) {
  return [image = std::move(image)](fat::Access access) -> std::unique_ptr<fat::BlockSource> {
    if (access == fat::Access::kReadWrite) {
      throw fat::Error(fat::Fault::kReadOnly, "the diskette is held in an archive format");
    }
    return std::make_unique<archive::SectorImageSource>(image);
  };
}

// Which file a path held when it was decoded: another file there, or the same one written
// since, is another diskette.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  struct timespec modified {};

  static FileStamp Of(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
  }
  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// The sectors of the file's first diskette, decoded again when the file has changed.
class DecodedFile {
 public:
  DecodedFile(fs::path path, FileStamp stamp, std::shared_ptr<const archive::SectorImage> image)
      : path_(std::move(path)), stamp_(stamp), image_(std::move(image)) {}

  std::unique_ptr<fat::BlockSource> Open(fat::Access access) {
    if (access == fat::Access::kReadWrite) {
      throw fat::Error(fat::Fault::kReadOnly, "the diskette is held in an archive format");
    }
    std::lock_guard lock(mutex_);
    const FileStamp now = FileStamp::Of(path_);
    if (!(now == stamp_)) {
      // A raw image put in its place is read as it is, still write-protected.
      const std::optional<archive::DisketteFile> file = archive::ReadFirstDiskette(path_);
      if (!file) return fat::OpenPathSource(path_, fat::Access::kRead);
      image_ = file->diskettes.front().image;
      stamp_ = now;
    }
    return std::make_unique<archive::SectorImageSource>(image_);
  }

 private:
  fs::path path_;
  FileStamp stamp_;
  std::shared_ptr<const archive::SectorImage> image_;
  std::mutex mutex_;
};

// A file that could not be decoded at start: the program refuses it before its first use.
class UndecodedDrive : public Drive {
 public:
  // NOLINTNEXTLINE(bugprone-throw-keyword-missing): kept to be thrown by each use, not now
  explicit UndecodedDrive(fat::Error fault) : fault_(std::move(fault)) {}

  std::unique_ptr<ByteSource> OpenFile(const std::string&) override { Fail(); }
  std::unique_ptr<ByteSink> CreateFile(const std::string&) override { Fail(); }
  std::vector<DirectoryEntry> ListFiles() override { Fail(); }
  std::optional<FreeSpace> GetFreeSpace() override { Fail(); }
  std::optional<fat::Error> StartFault() override { return fault_; }

 private:
  [[noreturn]] void Fail() const { throw HostFailure{DriveFailureOf(fault_)}; }

  fat::Error fault_;
};

}  // namespace

std::unique_ptr<Drive> ArchivedDriveAt(const fs::path& path) {
  const FileStamp stamp = FileStamp::Of(path);
  std::optional<archive::DisketteFile> file;
  try {
    file = archive::ReadFirstDiskette(path);
  } catch (const fat::Error& fault) {
    return std::make_unique<UndecodedDrive>(fault);
  }
  if (!file) return nullptr;
  auto decoded = std::make_shared<DecodedFile>(path, stamp, file->diskettes.front().image);
  return std::make_unique<DisketteDrive>(
      [decoded](fat::Access access) { return decoded->Open(access); },
      DisketteDrive::Medium::kFixed);
}

std::unique_ptr<Drive> HeldDisketteDrive(std::shared_ptr<const archive::SectorImage> image) {
  return std::make_unique<DisketteDrive>(HeldSectors(std::move(image)),
                                         DisketteDrive::Medium::kFixed);
}

}  // namespace kestovar
