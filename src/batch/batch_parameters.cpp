#include "batch/batch_parameters.h"

#include "batch/answering_console.h"
#include "control/start_up.h"
#include "host/machine/host_machine.h"
#include "params/parameter_file.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "ui/numeric_value.h"

namespace kestovar {
namespace {

constexpr int kHighestStatus = 255;

// The current drive holds the one file, to be opened once, under whatever name it is asked
// for; nothing else is there and nothing can be written.
class OneFileDrive : public DriveService {
 public:
  explicit OneFileDrive(std::unique_ptr<ByteSource> file) : file_(std::move(file)) {}

  std::unique_ptr<ByteSource> OpenFile(const Text&) override {
    if (!file_) throw HostFailure{kFileNotFound};
    return std::move(file_);
  }
  std::unique_ptr<ByteSink> CreateFile(const Text&) override {
    throw HostFailure{kDiskWriteProtect};
  }
  std::vector<DirectoryEntry> ListFiles() override { throw HostFailure{kDiskNotReady}; }
  int SelectDrive(int) override { return 1; }
  int CurrentDrive() override { return 0; }
  std::optional<FreeSpace> GetFreeSpace(int) override { return std::nullopt; }

 private:
  std::unique_ptr<ByteSource> file_;
};

class NoPrinters : public PrinterService {
 public:
  std::unique_ptr<ByteSink> OpenPrinter(int) override { throw HostFailure{kDiskNotReady}; }
};

// The recovery screen's question: the file was there and still could not be read.
struct Unreadable {};

}  // namespace

BatchParameters ReadBatchParameters(std::unique_ptr<ByteSource> file, const std::string& fileName) {
  OneFileDrive drive(std::move(file));
  NoPrinters printers;
  HostMachine machine({}, std::nullopt);
  AnsweringConsole console([](const ScreenGrid&) -> Text { throw Unreadable{}; });
  Platform platform(HostServices{console, drive, printers, machine});
  Program program(platform);
  ProgramState state;
  SetStartUpConstants(program, state);
  const ParameterSet& settings = state.parameters.settings;

  BatchParameters result;
  const auto fail = [&](const std::string& problem) {
    result.error = fileName + ": " + problem;
    return result;
  };
  try {
    LoadParameters(program, state.parameters);
  } catch (const Unreadable&) {
    return fail("not a parameter file: it holds fewer than five values");
  }
  ApplyLoadedParameters(program, state);
  // Left as read, a ready flag no status port can show would wait for the printer for ever.
  const int readyFlag = NumericValue(settings.ReadyFlagParam);
  if (readyFlag < 0 || readyFlag > kHighestStatus) {
    return fail("ready flag " + std::to_string(readyFlag) +
                " is no status a printer port can report (0 to 255)");
  }
  result.parameters = settings;
  result.codes = state.printer.codes;
  return result;
}

}  // namespace kestovar
