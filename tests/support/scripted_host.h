#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/program_state.h"
#include "platform/host_services.h"
#include "platform/platform.h"
#include "ui/program.h"

namespace kestovar::testing {

// Thrown when the key script has run out: the run ends there, cleanly.
struct ScriptEnded {};

// Keys from a script; "" stands for one poll that finds no key.
class ScriptedConsole : public Console {
 public:
  PolledKey PollKey(const ScreenGrid& grid) override;
  void Beep() override { ++beeps; }
  void Show(const ScreenGrid&) override { ++shows; }
  // Keeps the grid as a frame when it differs from the frame before: every presentation is
  // taken as due.
  void Present(const ScreenGrid& grid, Presentation when) override;
  bool Monochrome() const override { return monochrome; }

  void Add(const Text& key) { keys.push_back({key}); }
  void AddIdle(int polls);
  void AddText(const std::string& typed);  // one key per character
  // One key per character, all of one paste, as a terminal marks it.
  void AddPaste(const std::string& pasted);

  std::deque<PolledKey> keys;
  int pastes = 0;
  int beeps = 0;
  int shows = 0;
  long polls = 0;
  bool monochrome = false;                // a display that must show no colour
  std::function<void(long poll)> onPoll;  // runs before each poll is answered
  std::vector<ScreenGrid> frames;         // presented while the program worked
  std::vector<Presentation> frameKinds;   // how each frame was asked for
};

// Printers whose bytes are kept; a port may be set to fail.
class MemoryPrinters : public PrinterService {
 public:
  std::unique_ptr<ByteSink> OpenPrinter(int port) override;

  std::map<int, std::string> received;  // port -> every byte, all opens together
  std::map<int, int> opens;
  std::map<int, int> failAfterBytes;  // port -> bytes accepted before failure 72
  std::map<int, Text> failureNote;    // port -> what the printer says when it fails
  std::vector<int> notConnected;
  std::function<void(int port)> onWrite;  // runs before bytes are taken
};

class FixedMachine : public MachineService {
 public:
  int ReadPort(int address) override;
  Date Today() override { return date; }

  std::map<int, int> ports;                      // others read 255
  std::map<int, std::vector<int>> portSequence;  // successive readings; the last one stays
  std::map<int, int> portReads;
  Date date{1987, 5, 18};
};

// Drives that hold nothing: every access is a drive that is not ready.
class NoDrives : public DriveService {
 public:
  std::unique_ptr<ByteSource> OpenFile(const Text&) override { throw HostFailure{kDiskNotReady}; }
  std::unique_ptr<ByteSink> CreateFile(const Text&) override { throw HostFailure{kDiskNotReady}; }
  std::vector<DirectoryEntry> ListFiles() override { throw HostFailure{kDiskNotReady}; }
  int SelectDrive(int) override { return 5; }
  int CurrentDrive() override { return 2; }
  std::optional<FreeSpace> GetFreeSpace(int) override { return std::nullopt; }
};

// Signals the dialogues above give in tests, so that a test sees where control went.
struct HelpOpened {};
struct ExitConfirmationOpened {};

// The dialogues above as the tests stand them in: help and the exit confirmation only signal
// that they were reached; the end of start-up does what the test asks, or nothing.
class ScriptedDialogues : public DialoguesAbove {
 public:
  [[noreturn]] void OpenHelp() override { throw HelpOpened{}; }
  [[noreturn]] void ConfirmExit() override { throw ExitConfirmationOpened{}; }
  void FinishStartUp() override {
    if (onFinishStartUp) onFinishStartUp();
  }

  std::function<void()> onFinishStartUp;
};

// A whole scripted machine with a platform and a program on it.
class TestProgram {
 public:
  TestProgram();
  explicit TestProgram(std::unique_ptr<DriveService> drives);
  // Printing to `printerService` instead of printers.
  TestProgram(std::unique_ptr<DriveService> drives, PrinterService& printerService);

  ScriptedConsole console;
  MemoryPrinters printers;
  FixedMachine machine;
  std::unique_ptr<DriveService> drives;
  Platform platform;
  Program program;
  ScriptedDialogues& dialogues;  // installed in program until start-up installs control's
  ProgramState programState;     // the records control would hand the dialogues

  ProgramState& state() { return programState; }
  const ScreenGrid& grid() const { return platform.Grid(); }
  // Runs a dialogue until it returns, throws, or the key script runs out.
  template <typename F>
  void Run(F&& dialogue) {
    try {
      dialogue();
    } catch (const ScriptEnded&) {
    }
  }
};

// Screen rows as code page 437 bytes, and attributes through a legend of one letter each.
std::string RowText(const ScreenGrid& grid, int row);
std::string RowText(const ScreenGrid& grid, int row, int column, int length);
std::string AttributeRow(const ScreenGrid& grid, int row, const std::map<int, char>& legend,
                         char other = '?');

}  // namespace kestovar::testing
