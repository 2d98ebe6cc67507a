#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/screen_grid.h"
#include "platform/text.h"

// What the platform layer needs from the machine it runs on. The host (a real terminal and
// folders, or a scripted test host) implements these; failures are thrown as HostFailure.
namespace kestovar {

using Bytes = std::vector<std::uint8_t>;

// When Console::Present shows a changed grid.
enum class Presentation {
  kWhenDue,        // only if a frame is due now: work goes on at full speed
  kBeforeWaiting,  // in any case, once a frame is due: work that may take long comes next
};

// A key from the keyboard. A terminal asked to mark pasted text numbers each paste, so that
// one paste is told from the next, even with nothing typed between them.
struct PolledKey {
  Text key;       // "", one character, or code 0 and a scan code
  int paste = 0;  // 0 for a key typed, otherwise the number of the paste the key came in
};

// The keyboard, the display and the speaker.
class Console {
 public:
  virtual ~Console() = default;
  // Never waits for a key; when none is waiting it may show the grid and wait for input for
  // a frame, or longer while the grid stays still.
  virtual PolledKey PollKey(const ScreenGrid& grid) = 0;
  virtual void Beep() = 0;
  // Shows the grid, if it has changed, while the program works without polling for keys.
  virtual void Present(const ScreenGrid& /*grid*/, Presentation /*when*/) {}
  // Shows the grid as it is now, before the program ends or stops.
  virtual void Show(const ScreenGrid& grid) = 0;
  // The display must show no colour (its user asked for none), whatever the monitor type.
  virtual bool Monochrome() const { return false; }
};

// A file being read, from its start, a piece at a time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of into; returns how many bytes it took, 0 at the end of the file.
  virtual std::size_t Read(std::span<std::uint8_t> into) = 0;
};

// A source that reads bytes held in memory.
std::unique_ptr<ByteSource> SourceOf(Bytes bytes);

// Where written bytes go: a file, or a printer target.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  // Completes the output; a file only takes its new content here.
  virtual void Close() = 0;
};

// One listed file: the 8-character name field and the 3-character extension field, both
// upper case and blank-padded, as a FAT directory entry holds them.
struct DirectoryEntry {
  Text name;
  Text extension;
};

struct FreeSpace {
  int sectorsPerCluster;
  int availableClusters;
  int bytesPerSector;
  int totalClusters;
};

// DOS drives and their files. Names are DOS names with an optional drive prefix ("B:F01.HLP").
class DriveService {
 public:
  virtual ~DriveService() = default;
  virtual std::unique_ptr<ByteSource> OpenFile(const Text& dosName) = 0;
  virtual std::unique_ptr<ByteSink> CreateFile(const Text& dosName) = 0;
  // The ordinary files of the current directory of the current drive, in directory order.
  virtual std::vector<DirectoryEntry> ListFiles() = 0;
  // Drive numbers count from 0 = A. Selecting a drive that does not exist changes nothing.
  virtual int SelectDrive(int drive) = 0;  // returns the number of logical drives
  virtual int CurrentDrive() = 0;
  // drive 0 = the current drive, 1 = A, ...; nullopt when the drive does not exist.
  virtual std::optional<FreeSpace> GetFreeSpace(int drive) = 0;
};

// The printers behind the port names LPT1 to LPT3.
class PrinterService {
 public:
  virtual ~PrinterService() = default;
  virtual std::unique_ptr<ByteSink> OpenPrinter(int port) = 0;  // port 1 to 3
  // The port and where its bytes go, as a failure names them: "LPT1 (/dev/usb/lp0)".
  virtual Text Describe(int port) { return "LPT" + std::to_string(port); }
};

// The machine's I/O ports (the printer status registers) and the clock.
class MachineService {
 public:
  virtual ~MachineService() = default;
  virtual int ReadPort(int address) = 0;
  struct Date {
    int year;
    int month;
    int day;
  };
  virtual Date Today() = 0;
};

struct HostServices {
  Console& console;
  DriveService& drives;
  PrinterService& printers;
  MachineService& machine;
};

}  // namespace kestovar
