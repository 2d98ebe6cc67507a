/*
 * Serves files from maps in memory, so that a test can set up a drive's contents and faults and
 * then look at what was written. Opening or creating a file hands out a small source or sink
 * object. Endless sources and sinks keep references into the drive, so the drive must outlive
 * them. Faults are plain fields, looked at as each call is made.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/host_services.h"

namespace kestovar::testing {

// A single drive held in memory, for the platform's own tests: names are taken as given.
class MemoryDrives : public DriveService {
 public:
  std::unique_ptr<ByteSource> OpenFile(const Text& name) override {
    // Endless files are looked up first, so a name in both maps gives the endless one, and
    // readFailure does not touch it.
    if (const auto endless = endlessFiles.find(name); endless != endlessFiles.end()) {
      return std::make_unique<EndlessSource>(endless->second, bytesRead);
    }
    const auto it = files.find(name);
    if (it == files.end()) throw HostFailure{kFileNotFound};
    // The failure comes from Read and not from the opening; its number is copied here, so a later
    // change of readFailure leaves this source as it is.
    if (readFailure) return std::make_unique<FailingSource>(*readFailure);
    return SourceOf(Bytes(it->second.begin(), it->second.end()));
  }

  std::unique_ptr<ByteSink> CreateFile(const Text& name) override {
    if (writeProtected) throw HostFailure{kDiskWriteProtect};
    // The file is emptied, or made, at once, even if nothing is ever written to the sink.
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
  // Files that never end: their text, then blanks for ever. bytesRead counts what was read.
  std::map<Text, std::string> endlessFiles;
  std::size_t bytesRead = 0;
  std::optional<int> readFailure;  // every read of a file fails with it
  std::vector<DirectoryEntry> listing;
  std::vector<std::size_t> writes;  // the size of every block that reached the disk
  std::size_t capacity = 1 << 20;
  bool writeProtected = false;
  bool notReady = false;

 private:
  class EndlessSource : public ByteSource {
   public:
    EndlessSource(std::string start, std::size_t& counter)
        : start_(std::move(start)), counter_(counter) {}
    std::size_t Read(std::span<std::uint8_t> into) override {
      for (std::uint8_t& byte : into) {
        byte = position_ < start_.size() ? static_cast<std::uint8_t>(start_[position_]) : ' ';
        ++position_;
      }
      counter_ += into.size();
      return into.size();
    }

   private:
    std::string start_;
    std::size_t position_ = 0;
    std::size_t& counter_;
  };

  class FailingSource : public ByteSource {
   public:
    explicit FailingSource(int failure) : failure_(failure) {}
    std::size_t Read(std::span<std::uint8_t>) override { throw HostFailure{failure_}; }

   private:
    int failure_;
  };

  class Sink : public ByteSink {
   public:
    Sink(MemoryDrives& owner, Text name) : owner_(owner), name_(std::move(name)) {}
    void Write(std::span<const std::uint8_t> bytes) override {
      std::string& file = owner_.files[name_];
      // The limit holds for each file by itself, and an exact fit passes; a refused block changes
      // neither the file nor writes.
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
