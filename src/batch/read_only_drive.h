#pragma once

#include <memory>

#include "platform/host_services.h"

namespace kestovar {

// Drive A of a label job: the diskette is only read, never written (a printer port that is
// no port would otherwise become a file on it), and the failure of its last listing is kept
// so that a refused diskette can be told why, and so are the entries it listed, for the
// names that no label holds.
class ReadOnlyDrive : public DriveService {
 public:
  explicit ReadOnlyDrive(std::unique_ptr<DriveService> drive) : drive_(std::move(drive)) {}

  std::unique_ptr<ByteSource> OpenFile(const Text& dosName) override {
    return drive_->OpenFile(dosName);
  }
  std::unique_ptr<ByteSink> CreateFile(const Text&) override;
  std::vector<DirectoryEntry> ListFiles() override;
  int SelectDrive(int drive) override { return drive_->SelectDrive(drive); }
  int CurrentDrive() override { return drive_->CurrentDrive(); }
  std::optional<FreeSpace> GetFreeSpace(int drive) override { return drive_->GetFreeSpace(drive); }

  // The failure number of the last listing; 0 when it listed files.
  int listingFailure = 0;
  // What the last listing gave; nullopt while none succeeded.
  std::optional<std::vector<DirectoryEntry>> listing;

 private:
  std::unique_ptr<DriveService> drive_;
};

}  // namespace kestovar
