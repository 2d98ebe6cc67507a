#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/failure.h"
#include "platform/host_services.h"

namespace kestovar::fuzz {

// Thrown when the scripted keys have run out: the run under test ends there.
struct KeysUsedUp {};

// Gives a fixed number of blank key presses, then ends the run.
class FewKeysConsole : public Console {
 public:
  explicit FewKeysConsole(int keys) : keys_(keys) {}
  PolledKey PollKey(const ScreenGrid&) override {
    if (keys_-- <= 0) throw KeysUsedUp{};
    return {" "};
  }
  void Beep() override {}
  void Show(const ScreenGrid&) override {}

 private:
  int keys_;
};

// One drive held in memory; every name is taken as given.
class MemoryDrive : public DriveService {
 public:
  std::unique_ptr<ByteSource> OpenFile(const Text& name) override {
    const auto it = files.find(name);
    if (it == files.end()) throw HostFailure{kFileNotFound};
    return SourceOf(it->second);
  }
  std::unique_ptr<ByteSink> CreateFile(const Text&) override {
    throw HostFailure{kDiskWriteProtect};
  }
  std::vector<DirectoryEntry> ListFiles() override { throw HostFailure{kDiskNotReady}; }
  int SelectDrive(int) override { return 1; }
  int CurrentDrive() override { return 0; }
  std::optional<FreeSpace> GetFreeSpace(int) override { return std::nullopt; }

  std::map<Text, Bytes> files;
};

class NoPrinters : public PrinterService {
 public:
  std::unique_ptr<ByteSink> OpenPrinter(int) override { throw HostFailure{kDiskNotReady}; }
};

class FixedMachine : public MachineService {
 public:
  int ReadPort(int) override { return 255; }
  Date Today() override { return {1987, 5, 18}; }
};

// The whole machine of one run: a few keys, one drive, no printer.
struct Machine {
  explicit Machine(int keys) : console(keys) {}
  HostServices Services() { return {console, drive, printers, machine}; }

  FewKeysConsole console;
  MemoryDrive drive;
  NoPrinters printers;
  FixedMachine machine;
};

inline Bytes AsBytes(const std::uint8_t* data, std::size_t size) {
  return Bytes(data, data + size);
}

}  // namespace kestovar::fuzz
