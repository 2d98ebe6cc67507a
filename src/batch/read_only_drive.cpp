/*
 * Passes listings on from the wrapped drive while keeping their outcome, and answers an attempt to
 * create a file with a write-protect failure.
 */
#include "batch/read_only_drive.h"

#include "platform/failure.h"

namespace kestovar {

std::unique_ptr<ByteSink> ReadOnlyDrive::CreateFile(const Text&) {
  throw HostFailure{kDiskWriteProtect};
}

std::vector<DirectoryEntry> ReadOnlyDrive::ListFiles() {
  try {
    std::vector<DirectoryEntry> entries = drive_->ListFiles();
    // An empty listing counts as a failure here, yet is still stored and returned; a listing that
    // throws leaves the earlier entries in place.
    listingFailure = entries.empty() ? kFileNotFound : 0;
    listing = entries;
    return entries;
  } catch (const HostFailure& failure) {
    listingFailure = failure.number;
    throw;
  }
}

}  // namespace kestovar
