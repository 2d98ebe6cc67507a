/*
 * Reads a FAT diskette through a fat::Volume that each reading operation builds anew from open_,
 * so no volume state lasts between calls. Volume errors leave as HostFailure: MappingErrors wraps
 * reading and listing, while GetFreeSpace catches them itself because a missing diskette is an
 * ordinary answer there.
 */
#include "host/drives/image_drive.h"

#include <cerrno>

#include "fat/volume.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

// Only fat::Error is translated, so a HostFailure thrown inside work, such as kFileNotFound, keeps
// its own code.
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

}  // namespace

int DriveFailureOf(const fat::Error& error) {
  // The system error is consulted only for kUnreadable; other faults count as media errors
  // whatever it holds.
  if (error.fault() != fat::Fault::kUnreadable) return kDiskMediaError;
  switch (error.systemError()) {
    case ENOMEDIUM:  // a drive without a diskette
    case ENXIO:      // a device without its hardware
    case ENODEV:
    case ENOENT:  // an image or device that has gone away
      return kDiskNotReady;
    default:
      return kDiskMediaError;
  }
}

ImageDrive::ImageDrive(Opener open) : open_(std::move(open)) {}

ImageDrive::Opener PathOpener(std::filesystem::path path) {
  // The lambda owns the path, and nothing is opened until the opener is called.
  return [path = std::move(path)] { return fat::OpenPathSource(path); };
}

Bytes ImageDrive::ReadFile(const std::string& shortName) {
  return MappingErrors([&] {
    fat::Volume volume(open_());
    const std::optional<fat::DirectoryEntry> entry = volume.FindFile(shortName);
    if (!entry) throw HostFailure{kFileNotFound};
    fat::FileReader reader(volume, *entry);
    Bytes content(reader.Size());
    // Read may deliver less than Size announced; trimming to its count keeps zero bytes that were
    // never read out of the content.
    content.resize(reader.Read(content));
    return content;
  });
}

std::unique_ptr<ByteSink> ImageDrive::CreateFile(const std::string&) {
  // An archived diskette is kept as it is: the drive acts as a write-protected one.
  throw HostFailure{kDiskWriteProtect};
}

std::vector<DirectoryEntry> ImageDrive::ListFiles() {
  return MappingErrors([&] {
    fat::Volume volume(open_());
    std::vector<DirectoryEntry> entries;
    for (const fat::DirectoryEntry& file : volume.ListedFiles()) {
      entries.push_back(ListingFields(file));
    }
    return entries;
  });
}

std::optional<FreeSpace> ImageDrive::GetFreeSpace() {
  try {
    fat::Volume volume(open_());
    const fat::Geometry& g = volume.geometry();
    return FreeSpace{.sectorsPerCluster = static_cast<int>(g.sectorsPerCluster),
                     .availableClusters = static_cast<int>(volume.FreeClusters()),
                     .bytesPerSector = static_cast<int>(g.bytesPerSector),
                     .totalClusters = static_cast<int>(g.clusterCount)};
  } catch (const fat::Error& error) {
    // The same codes that make the other operations throw not ready become nullopt here.
    if (DriveFailureOf(error) == kDiskNotReady) return std::nullopt;
    throw HostFailure{kDiskMediaError};
  }
}

}  // namespace kestovar
