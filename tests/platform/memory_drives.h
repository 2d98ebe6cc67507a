#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/failure.h"
#include "platform/host_services.h"

namespace kestovar::testing {

// A single drive held in memory, for the platform's own tests: names are taken as given.
class MemoryDrives : public DriveService {
 public:
  Bytes ReadFile(const Text& name) override {
    const auto it = files.find(name);
    if (it == files.end()) throw HostFailure{kFileNotFound};
    return Bytes(it->second.begin(), it->second.end());
  }

  std::unique_ptr<ByteSink> CreateFile(const Text& name) override {
    if (writeProtected) throw HostFailure{kDiskWriteProtect};
    files[name].clear();
    return std::make_unique<Sink>(*this, name);
  }

  std::vector<DirectoryEntry> ListFiles() override {
    if (notReady) throw HostFailure{kDiskNotReady};
    return listing;
  }
  int SelectDrive(int) override { return 5; }
  int CurrentDrive() override { return 0; }
  std::optional<FreeSpace> GetFreeSpace(int) override { return std::nullopt; }

  std::map<Text, std::string> files;
  std::vector<DirectoryEntry> listing;
  std::vector<std::size_t> writes;  // the size of every block that reached the disk
  std::size_t capacity = 1 << 20;
  bool writeProtected = false;
  bool notReady = false;

 private:
  class Sink : public ByteSink {
   public:
    Sink(MemoryDrives& owner, Text name) : owner_(owner), name_(std::move(name)) {}
    void Write(std::span<const std::uint8_t> bytes) override {
      std::string& file = owner_.files[name_];
      if (file.size() + bytes.size() > owner_.capacity) throw HostFailure{kDiskFull};
      owner_.writes.push_back(bytes.size());
      file.append(bytes.begin(), bytes.end());
    }
    void Close() override {}

   private:
    MemoryDrives& owner_;
    Text name_;
  };
};

}  // namespace kestovar::testing
