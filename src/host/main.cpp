#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/program_entry.h"
#include "host/command_line/complaint.h"
#include "host/command_line/exit_status.h"
#include "host/command_line/sheet_option.h"
#include "host/data_folder.h"
#include "host/drives/host_drives.h"
#include "host/host_options.h"
#include "host/machine/host_machine.h"
#include "host/printers/labels_summary.h"
#include "host/printers/printer_targets.h"
#include "host/program_inputs.h"
#include "host/shipped_data.h"
#include "host/terminal/terminal_console.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "ui/program.h"

namespace {

using namespace kestovar;

constexpr std::string_view kCommand = "kestovar";

// The tests build a program of their own that waits less for a printer that takes nothing.
#ifdef KESTOVAR_PRINTER_TIMEOUT_MS
constexpr std::chrono::milliseconds kPrinterTimeout{KESTOVAR_PRINTER_TIMEOUT_MS};
#else
constexpr std::chrono::milliseconds kPrinterTimeout = PrinterTargets::kTimeout;
#endif

// NO_COLOR, when set to any text, asks every program for output without colour.
bool ColourWanted() {
  // A variable that is set but empty counts as not set: NO_COLOR= keeps the colours.
  const char* noColour = std::getenv("NO_COLOR");
  return noColour == nullptr || *noColour == '\0';
}

// Under the last screen: where the labels went, since a default printer writes into a file
// that no screen names.
std::string LabelsLine(const PrinterTargets& printers) {
  const char* home = std::getenv("HOME");
  const std::string summary =
      LabelsSummary(printers.LabelsPrinted(), printers.Targets(), home != nullptr ? home : "");
  return summary.empty() ? "" : std::string(kCommand) + ": " + summary;
}

// Runs the program on the terminal; the terminal is given back whatever happens.
int RunOnTerminal(const MachineSetup& setup) {
  HostDrives drives(setup.drives, setup.startDrive);
  PrinterTargets printers(setup.printers, kPrinterTimeout, setup.drawing, ProgramInputs(setup));
  HostMachine machine(setup.ports, setup.date, [&](int address) -> std::optional<int> {
    const auto device = setup.devicePorts.find(address);
    if (device == setup.devicePorts.end()) return std::nullopt;
    return printers.DeviceStatus(device->second);
  });
  std::optional<TerminalConsole> terminal;
  try {
    terminal.emplace(TerminalChoices{.colour = ColourWanted()});
  } catch (const TerminalUnusable& problem) {
    Complain(kCommand, problem.what());
    return kExitBadUsage;
  }
  TerminalConsole& console = *terminal;
  Platform platform(HostServices{console, drives, printers, machine});
  Program program(platform);
  ProgramState state;
  // A printer that draws asks at each opening which printer type the program prints for.
  printers.SetPrinterTypeSource(
      [&state] { return PrinterTypeNumber(state.parameters.settings.PrinterTypeParam); });
  printers.SetTabSource([&state] { return state.printer.HorizontalTab; });
  try {
    RunProgram(program, state);
  } catch (const ProgramEnd& end) {
    console.Finish(platform.Grid(), LabelsLine(printers));
    return end.status;
  } catch (const std::exception& failure) {
    console.Finish(platform.Grid(), LabelsLine(printers));
    Complain(kCommand, std::string("internal error: ") + failure.what());
    return kExitInternalError;
  } catch (...) {
    console.Finish(platform.Grid(), LabelsLine(printers));
    Complain(kCommand, "internal error: the program ended without a proper end");
    return kExitInternalError;
  }
}

int Main(const std::vector<std::string>& arguments) {
  const ParsedOptions parsed = ParseHostOptions(arguments);
  if (!parsed.error.empty()) {
    Complain(kCommand, parsed.error + " (see kestovar --help)");
    return kExitBadUsage;
  }
  const std::filesystem::path shipped = ShippedDataFolder(OwnExecutable());
  if (parsed.options.help) {
    std::fputs((HelpText() + "\n" + ShippedDataHelp(shipped)).c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts("kestovar " KESTOVAR_VERSION);
    return 0;
  }
  if (parsed.options.sheet.List()) {
    const std::string problem = PrintSheetList();
    if (!problem.empty()) Complain(kCommand, problem);
    return problem.empty() ? 0 : kExitFailure;
  }
  const MachineSetup setup =
      CompleteSetup(parsed.options, std::filesystem::current_path(),
                    DataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  if (!setup.error.empty()) {
    Complain(kCommand, setup.error);
    return kExitBadUsage;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    Complain(kCommand, "standard input and output must be a terminal");
    return kExitBadUsage;
  }
  if (setup.dataFolder && !shipped.empty()) {
    if (const std::string problem = SeedDataFolderProblem(*setup.dataFolder, shipped);
        !problem.empty()) {
      Complain(kCommand, problem);
      return kExitBadUsage;
    }
  }
  // A printer command that goes away must be a failed write, not the end of the program.
  signal(SIGPIPE, SIG_IGN);
  return RunOnTerminal(setup);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception& failure) {
    Complain(kCommand, failure.what());
  } catch (...) {
    Complain(kCommand, "internal error");
  }
  return kExitInternalError;
}
