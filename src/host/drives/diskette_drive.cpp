/*
 * Serves DOS file operations from a FAT volume. Operations get their sectors through the stored
 * opener and build a short-lived volume on them; reading, writing and listing turn a fat::Error
 * into a HostFailure number. An opened file keeps its volume alive as long as it is read, while a
 * created file gathers its bytes in memory and opens the volume again at the close.
 */
#include "host/drives/diskette_drive.h"

#include <cerrno>
#include <ctime>

#include "fat/volume.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

// Only fat::Error is translated: a HostFailure thrown inside the work, such as kFileNotFound in
// OpenFile, passes through unchanged.
template <typename F>
auto MappingErrors(F&& work) {
  try {
    return work();
  } catch (const fat::Error& error) {
    throw HostFailure{DriveFailureOf(error)};
  }
}

DirectoryEntry ListingFields(const fat::DirectoryEntry& entry) {
  return DirectoryEntry{Text(entry.name.begin(), entry.name.end()),
                        Text(entry.extension.begin(), entry.extension.end())};
}

// Separates a missing medium from a bad one, so that these errors are reported as a drive that is
// not ready.
bool NoDiskette(int error) {
  switch (error) {
    case ENOMEDIUM:  // a drive without a diskette
    case ENXIO:      // a device without its hardware
    case ENODEV:
    case ENOENT:  // an image or device that has gone away
      return true;
    default:
      return false;
  }
}

fat::DosTimestamp Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // FAT dates count years from 1980, so an earlier clock is held at year 0 instead of going
  // negative. For 15 March 2024 the date is 44 << 9 | 3 << 5 | 15 = 22639.
  const int year = std::max(local.tm_year + 1900 - 1980, 0);
  // Seconds are halved to fit five bits: 13:45:30 becomes 13 << 11 | 45 << 5 | 15 = 28079.
  return fat::DosTimestamp{
      .date = static_cast<std::uint16_t>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday),
      .time =
          static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2)};
}

// The file's bytes are held until the close, which stores them in one go.
class ImageFileSink : public ByteSink {
 public:
  // Nothing is opened here, and a sink destroyed without Close stores nothing.
  ImageFileSink(SectorOpener open, std::string shortName)
      : open_(std::move(open)), shortName_(std::move(shortName)) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    content_.insert(content_.end(), bytes.begin(), bytes.end());
  }

  void Close() override {
    if (closed_) return;
    // Set before the store, so a second Close after a failed one does not try again.
    closed_ = true;
    MappingErrors([&] {
      fat::Volume volume(open_(fat::Access::kReadWrite));
      volume.WriteFile(shortName_, content_, Now());
    });
  }

 private:
  SectorOpener open_;
  std::string shortName_;
  Bytes content_;
  bool closed_ = false;
};

// A file of the image, read piece by piece; its volume stays open with it.
class ImageFileSource : public ByteSource {
 public:
  ImageFileSource(std::unique_ptr<fat::Volume> volume, const fat::DirectoryEntry& entry)
      : volume_(std::move(volume)), reader_(*volume_, entry) {}

  std::size_t Read(std::span<std::uint8_t> into) override {
    return MappingErrors([&] { return reader_.Read(into); });
  }

 private:
  // Must stay declared before reader_, which is built on *volume_ and has to be destroyed first.
  std::unique_ptr<fat::Volume> volume_;
  fat::FileReader reader_;
};

}  // namespace

int DriveFailureOf(const fat::Error& error) {
  switch (error.fault()) {
    case fat::Fault::kUnreadable:
      return NoDiskette(error.systemError()) ? kDiskNotReady : kDiskMediaError;
    case fat::Fault::kUnwritable:
      // With a medium present, the errno of the failed write picks the number.
      return NoDiskette(error.systemError()) ? kDiskNotReady
                                             : DriveFailure(error.systemError(), Access::kWrite);
    case fat::Fault::kFull:
      return kDiskFull;
    case fat::Fault::kDirectoryFull:
      return kTooManyFiles;
    case fat::Fault::kReadOnly:
      return kDiskWriteProtect;
    case fat::Fault::kNotFat:
    case fat::Fault::kDamaged:
      break;
  }
  return kDiskMediaError;
}

// Sectors held by the drive and shared with every volume opened on them.
class HeldSectors : public fat::BlockSource {
 public:
  // The pointer must not be null, as it is dereferenced to build the view.
  explicit HeldSectors(std::shared_ptr<const std::vector<std::uint8_t>> sectors)
      : sectors_(std::move(sectors)), view_(*sectors_) {}
  std::uint64_t Size() const override { return view_.Size(); }

 protected:
  void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) override {
    view_.ReadAt(offset, into);
  }

 private:
  // Keeps the bytes alive for view_, and is declared first because view_ is initialised from it.
  std::shared_ptr<const std::vector<std::uint8_t>> sectors_;
  fat::BufferSource view_;
};

SectorOpener MemorySectors(std::shared_ptr<const std::vector<std::uint8_t>> sectors) {
  return [sectors = std::move(sectors)](fat::Access access) -> std::unique_ptr<fat::BlockSource> {
    if (access == fat::Access::kReadWrite) {
      // DriveFailureOf turns this into kDiskWriteProtect, so CreateFile already fails at its
      // check.
      throw fat::Error(fat::Fault::kReadOnly, "the diskette is held in memory");
    }
    return std::make_unique<HeldSectors>(sectors);
  };
}

DisketteDrive::DisketteDrive(SectorOpener open, Medium medium)
    : open_(std::move(open)), medium_(medium) {}

std::unique_ptr<ByteSource> DisketteDrive::OpenFile(const std::string& shortName) {
  return MappingErrors([&]() -> std::unique_ptr<ByteSource> {
    auto volume = std::make_unique<fat::Volume>(open_(fat::Access::kRead));
    const std::optional<fat::DirectoryEntry> entry = volume->FindFile(shortName);
    if (!entry) throw HostFailure{kFileNotFound};
    return std::make_unique<ImageFileSource>(std::move(volume), *entry);
  });
}

std::unique_ptr<ByteSink> DisketteDrive::CreateFile(const std::string& shortName) {
  // As on a folder, a diskette that cannot take the file fails at the open already.
  MappingErrors([&] { fat::Volume(open_(fat::Access::kReadWrite)).CheckWritable(shortName); });
  // The volume used for the check is gone by now; the sink takes a copy of the opener, so the
  // store at the close can still fail.
  return std::make_unique<ImageFileSink>(open_, shortName);
}

std::vector<DirectoryEntry> DisketteDrive::ListFiles() {
  return MappingErrors([&] {
    fat::Volume volume(open_(fat::Access::kRead));
    std::vector<DirectoryEntry> entries;
    for (const fat::DirectoryEntry& file : volume.ListedFiles()) {
      entries.push_back(ListingFields(file));
    }
    return entries;
  });
}

std::optional<FreeSpace> DisketteDrive::GetFreeSpace() {
  try {
    fat::Volume volume(open_(fat::Access::kRead));
    const fat::Geometry& g = volume.geometry();
    return FreeSpace{.sectorsPerCluster = static_cast<int>(g.sectorsPerCluster),
                     .availableClusters = static_cast<int>(volume.FreeClusters()),
                     .bytesPerSector = static_cast<int>(g.bytesPerSector),
                     .totalClusters = static_cast<int>(g.clusterCount)};
  } catch (const fat::Error& error) {
    // No diskette means nothing to count; every other fault is reported as kDiskMediaError,
    // whatever number DriveFailureOf gives it.
    if (DriveFailureOf(error) == kDiskNotReady) return std::nullopt;
    throw HostFailure{kDiskMediaError};
  }
}

std::optional<fat::Error> DisketteDrive::StartFault() {
  if (medium_ == Medium::kRemovable) return std::nullopt;
  try {
    // Constructing the volume is the whole test; a fault it throws is returned as a value, not
    // mapped to a number.
    fat::Volume volume(open_(fat::Access::kRead));
    return std::nullopt;
  } catch (const fat::Error& error) {
    return error;
  }
}

std::optional<std::string> DisketteDrive::VolumeLabel() {
  try {
    std::string label = fat::Volume(open_(fat::Access::kRead)).Label();
    if (label.empty()) return std::nullopt;
    return label;
  } catch (const fat::Error&) {
    // The drive's first listing finds the fault and says so.
    return std::nullopt;
  }
}

}  // namespace kestovar
