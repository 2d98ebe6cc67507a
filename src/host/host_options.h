#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_options.h"
#include "host/command_line/option_table.h"
#include "host/command_line/sheet_option.h"
#include "platform/host_services.h"

namespace kestovar {

// The options that describe the machine the program runs on, as given on the command line.
struct HostOptions {
  std::map<char, std::filesystem::path> drives;  // 'A' to 'Z'
  std::optional<char> startDrive;
  std::map<int, std::string> printers;  // LPT 1 to 3; an empty target: not connected
  std::map<int, int> ports;             // status port address -> status byte
  std::optional<MachineService::Date> date;
  drawing::DrawingOptions drawing;  // for the printers that draw (.pdf, .png, .svg targets)
  SheetChoice sheet;                // their sheet, as named
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  HostOptions options;
  std::string error;  // one line naming the bad option; empty when all were good
};

// arguments[0] is the program's name.
ParsedOptions ParseHostOptions(const std::vector<std::string>& arguments);

// The program's options: its parser, its --help and the tests of its manual read them.
const OptionTable<HostOptions>& HostOptionTable();

std::string HelpText();

// A real date written YYYY-MM-DD, as --date takes it; nullopt for any other text.
std::optional<MachineService::Date> CalendarDate(std::string_view text);

// The status port of each printer port: LPT1 379h, LPT2 279h, LPT3 3BDh.
int StatusPortOf(int lpt);

// The machine with every default filled in.
struct MachineSetup {
  std::map<char, std::filesystem::path> drives;  // absolute folders
  char startDrive = 'C';
  std::map<int, std::string> printers;  // connected printers only
  std::map<int, int> ports;             // all three status ports
  // status port address -> LPT: ports that a printer device answers, no --port given for them
  std::map<int, int> devicePorts;
  std::optional<MachineService::Date> date;
  drawing::DrawingOptions drawing;
  std::optional<std::filesystem::path> dataFolder;  // when a default lives there
  std::string error;                                // empty when the options fit together
};

// Drive A defaults to the current folder, drive C and LPT1's file to the data folder (nullopt
// when there is none).
MachineSetup CompleteSetup(const HostOptions& options, const std::filesystem::path& currentFolder,
                           const std::optional<std::filesystem::path>& dataFolder);

}  // namespace kestovar
