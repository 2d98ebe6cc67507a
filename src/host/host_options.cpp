/*
 * Turns the command line into HostOptions, and those into the MachineSetup the program runs on.
 * ParseHostOptions runs the option table, whose handlers store a value and return an error text,
 * empty for success. CompleteSetup then fills in the defaults for drives, printers and status
 * ports and checks what depends on several options together. Both report a bad option in an error
 * field, so a caller has to look at it before using the rest.
 */
#include "host/host_options.h"

#include <cctype>
#include <chrono>
#include <string_view>

#include "host/command_line/help_entry.h"
#include "host/command_line/offset_option.h"
#include "host/command_line/option_scan.h"
#include "host/command_line/option_table.h"
#include "host/drives/image_check.h"
#include "host/printers/printer_status.h"

namespace kestovar {
namespace {

// The help texts of --lpt and --port spell out this name and the two numbers below, so a change
// here needs one there.
constexpr std::string_view kPrinterFileName = "lpt1.prn";
constexpr int kReadyStatus = 223;
constexpr int kNoPrinterStatus = 255;

// The casts to unsigned char are needed because isalpha and toupper are undefined for negative
// char values. The letter comes back in upper case, so that "a" and "A" name the same drive.
std::optional<char> DriveLetter(std::string_view text) {
  if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// Splits "KEY=VALUE"; nothing when there is no '='.
std::optional<std::pair<std::string_view, std::string_view>> KeyAndValue(std::string_view text) {
  // The first '=' splits, so a value may hold more of them: "1=|cat >>a=b" gives "1" and "|cat
  // >>a=b".
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

std::string ParseDrive(std::string_view text, HostOptions& options) {
  const auto parts = KeyAndValue(text);
  // Without an '=' the letter stays empty too, so the test below returns before it reads
  // parts->second.
  const std::optional<char> letter = parts ? DriveLetter(parts->first) : std::nullopt;
  if (!letter || parts->second.empty()) {
    return "--drive " + Quoted(text) + ": expected a drive letter, '=' and a folder (A=PATH)";
  }
  // emplace leaves an existing entry alone and reports false, which is how a repeated letter is
  // found: "a=X" after "A=Y" is refused.
  if (!options.drives.emplace(*letter, std::filesystem::path(parts->second)).second) {
    return "--drive: drive " + std::string(1, *letter) + " is given twice";
  }
  return "";
}

std::string ParseStartDrive(std::string_view text, HostOptions& options) {
  // Only the form is checked here. A --drive for this letter may still follow on the command line,
  // so CompleteSetup checks that the drive exists.
  options.startDrive = DriveLetter(text);
  if (!options.startDrive) return "--start-drive " + Quoted(text) + ": expected a drive letter";
  return "";
}

std::string ParseLpt(std::string_view text, HostOptions& options) {
  const auto parts = KeyAndValue(text);
  if (!parts) return "--lpt " + Quoted(text) + ": expected N=TARGET";
  const std::optional<int> port = WholeNumber(parts->first);
  if (!port || *port < 1 || *port > 3) {
    return "--lpt " + Quoted(text) + ": the printer port must be 1, 2 or 3";
  }
  const std::string_view target = parts->second;
  // An empty target passes, as it asks for a port without a printer. A '|' with nothing but blanks
  // and tabs after it is refused.
  if (target.starts_with('|') && target.find_first_not_of(" \t", 1) == std::string_view::npos) {
    return "--lpt " + Quoted(text) + ": the command after '|' is empty";
  }
  if (!options.printers.emplace(*port, std::string(target)).second) {
    return "--lpt: LPT" + std::to_string(*port) + " is given twice";
  }
  return "";
}

// Accepts just the addresses StatusPortOf gives for LPT1 to LPT3. "0x279" loses its prefix, is
// read as 633 and matches LPT2. Text that is no number leaves address empty, which equals none of
// them.
std::optional<int> PortAddress(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  const std::optional<int> address = WholeNumber(text, 16);
  for (int lpt = 1; lpt <= 3; ++lpt) {
    if (address == StatusPortOf(lpt)) return address;
  }
  return std::nullopt;
}

std::string ParsePort(std::string_view text, HostOptions& options) {
  const auto parts = KeyAndValue(text);
  if (!parts) return "--port " + Quoted(text) + ": expected ADDR=VALUE";
  const std::optional<int> address = PortAddress(parts->first);
  if (!address) return "--port " + Quoted(text) + ": the address must be 379, 279 or 3BD";
  const std::optional<int> value = WholeNumber(parts->second);
  if (!value || *value < 0 || *value > 255) {
    return "--port " + Quoted(text) + ": the value must be a number from 0 to 255";
  }
  // The key is the number, not its spelling, so "379" and "0x379" count as the same port.
  if (!options.ports.emplace(*address, *value).second) {
    return "--port: port " + std::string(parts->first) + " is given twice";
  }
  return "";
}

std::string ParseDate(std::string_view text, HostOptions& options) {
  options.date = CalendarDate(text);
  if (!options.date) return "--date " + Quoted(text) + ": expected a real date as YYYY-MM-DD";
  return "";
}

// The drawing options go to the printers that draw: their help says "those pictures".
const OptionTable<HostOptions> kOptions = WithHelpAndVersion<HostOptions>({
    {{"drive", 0, "X=PATH",
      "back drive X with PATH; may be repeated. PATH is a folder, a FAT12 or FAT16 diskette "
      "image file (.img, .ima, .vfd), or a block device holding a diskette (a USB floppy drive "
      "such as /dev/sdb, read directly, never mounted). A path that does not exist is a drive "
      "with no diskette in it. A read-only image or device is a write-protected diskette. So "
      "is an ImageDisk, TeleDisk or CopyQM file, or an image in a zip, 7z, tar or gz file (the "
      "first one). Defaults: A is the current folder; C is the data folder "
      "($XDG_DATA_HOME/kestovar, else ~/.local/share/kestovar), created when missing and given "
      "the shipped INITIAL2 and F01.HLP to F10.HLP where they are missing (a file there is "
      "never replaced)."},
     ParseDrive},
    {{"start-drive", 0, "X", "the drive that is current at start (default C)"}, ParseStartDrive},
    {{"lpt", 0, "N=TARGET",
      "where printer port LPTN (N 1 to 3) sends its bytes: a file (appended to), a device such "
      "as /dev/usb/lp0, or |COMMAND to pipe them into a shell command, started once a label (to "
      "collect them in a file, append: \"|cat >>FILE\"); may be repeated. An empty TARGET leaves "
      "the port without a printer. Default: LPT1 writes the file lpt1.prn in the data folder; "
      "LPT2 and LPT3 have no printer. A file ending in .pdf, .png or .svg gets a picture of the "
      "printed labels instead of the bytes, made anew by each run (a PNG or SVG file holds one "
      "page: page 2 is NAME-2.png, and so on)."},
     ParseLpt},
    {{"sheet", 0, "NAME", "the paper of those pictures: " + SheetChoices() + StockHelp()},
     [](std::string_view value, HostOptions& options) {
       // Only stored here: ChooseSheet looks at it after the whole scan, so --sheet and --part may
       // come in either order.
       options.sheet.name = value;
       return std::string();
     }},
    {{"part", 0, "PART", kPartHelp},
     [](std::string_view value, HostOptions& options) {
       options.sheet.part = value;
       return std::string();
     }},
    {{"outline", 0, "", "draw each label's edge in those pictures, to test the alignment"},
     [](std::string_view, HostOptions& options) {
       options.drawing.outline = true;
       return std::string();
     }},
    {{"look", 0, "LOOK",
      "font (default) or dots: the print head's dots (a PDF keeps the text under them)"},
     [](std::string_view value, HostOptions& options) {
       return TakeLookOption(value, options.drawing);
     }},
    {{"offset", 0, "X,Y",
      "move all on those pictures X right and Y down, in mm or as 0.04in,0in: for a printer "
      "that feeds off place"},
     [](std::string_view value, HostOptions& options) {
       return TakeOffsetOption(value, options.drawing.offset);
     }},
    {{"port", 0, "ADDR=VALUE",
      "the status byte (0 to 255) that printer status port ADDR (hexadecimal 379 for LPT1, 279 "
      "for LPT2, 3BD for LPT3) reads; may be repeated. Default: for a printer device /dev/lpN or "
      "/dev/usb/lpN, the state the device tells; else (and where the device cannot tell) 223 "
      "(ready) for a port with a printer, 255 for one without."},
     ParsePort},
    {{"date", 0, "YYYY-MM-DD", "the system date the program sees (default: today)"}, ParseDate},
});

// Why a drive's image file is refused, in one line that names it.
std::string ImageProblem(const std::filesystem::path& path, const fat::Error& fault) {
  const std::string name = "'" + path.string() + "'";
  switch (fault.fault()) {
    case fat::Fault::kNotFat:
      return name + " is not a FAT12 or FAT16 diskette image: " + fault.what();
    case fat::Fault::kDamaged:
      return name + " is a damaged diskette image: " + fault.what();
    default:
      return name + " cannot be read: " + fault.what();
  }
}

}  // namespace

std::optional<MachineService::Date> CalendarDate(std::string_view text) {
  // The fields are cut at fixed places, so month and day need their leading zeros: "2024-2-29" has
  // 9 characters and is refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::optional<int> year = WholeNumber(text.substr(0, 4));
  const std::optional<int> month = WholeNumber(text.substr(5, 2));
  const std::optional<int> day = WholeNumber(text.substr(8, 2));
  // Year 0 needs its own test, because std::chrono takes it as a valid year.
  if (!year || !month || !day || *year < 1) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // ok() knows the lengths of months and the leap years: 2024-02-29 passes, 2023-02-29 and month
  // 13 do not.
  if (!date.ok()) return std::nullopt;
  return MachineService::Date{*year, *month, *day};
}

int StatusPortOf(int lpt) {
  switch (lpt) {
    case 1:
      return 0x379;
    case 2:
      return 0x279;
    case 3:
      return 0x3BD;
    default:
      // 0 means no such port. PortAddress asks for 1 to 3 only, so it never accepts 0 as an
      // address.
      return 0;
  }
}

ParsedOptions ParseHostOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  const OptionScan scan = ScanOptionTable(arguments, kOptions, parsed.options);
  parsed.error = scan.error;
  const HostOptions& taken = parsed.options;
  // The sheet is not resolved when help, the version or the list of sheets is wanted, so an error
  // from ChooseSheet cannot get in their way.
  if (parsed.error.empty() && !taken.help && !taken.version && !taken.sheet.List()) {
    parsed.error = ChooseSheet(parsed.options.sheet, parsed.options.drawing);
  }
  // The first error is kept: a stray argument is reported only when the options themselves were
  // good.
  if (parsed.error.empty() && !scan.operands.empty()) {
    parsed.error =
        "unexpected argument " + Quoted(scan.operands.front()) + ": the program takes no arguments";
  }
  return parsed;
}

// Returns at the first error, with setup filled only as far as it got. The steps build on each
// other: the start drive is checked once all drives are known, and the port values need the final
// list of printers.
MachineSetup CompleteSetup(const HostOptions& options, const std::filesystem::path& currentFolder,
                           const std::optional<std::filesystem::path>& dataFolder) {
  MachineSetup setup;
  for (const auto& [letter, folder] : options.drives) {
    // Relative paths are tied to currentFolder here: "b.img" with current folder /work becomes
    // /work/b.img.
    setup.drives[letter] = folder.is_absolute() ? folder : currentFolder / folder;
  }
  // emplace keeps an A given with --drive; plain assignment would replace it with the current
  // folder.
  setup.drives.emplace('A', currentFolder);
  // Runs before the default C is entered, so the data folder is not tested as an image and no
  // message blames a --drive that was not given.
  for (const auto& [letter, path] : setup.drives) {
    if (const std::optional<fat::Error> fault = ImageFault(path)) {
      setup.error = "--drive " + std::string(1, letter) + ": " + ImageProblem(path, *fault);
      return setup;
    }
  }
  const bool defaultDriveC = !options.drives.contains('C');
  // An empty target counts as given: "--lpt 1=" keeps the default file away, and the loop over the
  // printers then drops the entry, so LPT1 has no printer.
  const bool defaultPrinter = !options.printers.contains(1);
  if (defaultDriveC || defaultPrinter) {
    // The data folder is needed only for a default. With both C and LPT1 given, its absence is no
    // error and setup.dataFolder is not set.
    if (!dataFolder) {
      setup.error = "no folder for the program's data: set XDG_DATA_HOME or HOME";
      return setup;
    }
    setup.dataFolder = dataFolder;
  }
  if (defaultDriveC) setup.drives['C'] = *dataFolder;

  setup.startDrive = options.startDrive.value_or('C');
  // C is there by now, given or added just above, so this fails only for a letter from
  // --start-drive.
  if (!setup.drives.contains(setup.startDrive)) {
    setup.error = "--start-drive: drive " + std::string(1, setup.startDrive) +
                  " has no folder; give one with --drive " + setup.startDrive + "=PATH";
    return setup;
  }

  for (const auto& [lpt, target] : options.printers) {
    if (!target.empty()) setup.printers[lpt] = target;
  }
  // The dereference relies on the check above, which returned if a default was needed and there
  // was no data folder.
  if (defaultPrinter) setup.printers[1] = (*dataFolder / kPrinterFileName).string();
  for (int lpt = 1; lpt <= 3; ++lpt) {
    const int address = StatusPortOf(lpt);
    const auto given = options.ports.find(address);
    // A --port value wins over the printer's presence. With no options at all, LPT1 has its
    // default file and reads 223, while LPT2 and LPT3 read 255.
    setup.ports[address] = given != options.ports.end()   ? given->second
                           : setup.printers.contains(lpt) ? kReadyStatus
                                                          : kNoPrinterStatus;
    const auto target = setup.printers.find(lpt);
    // The device is to be asked only where --port gave no value. "--lpt 1=/dev/usb/lp0" enters
    // 0x379 with LPT number 1, and the 223 already in setup.ports remains for a device that cannot
    // tell its state.
    if (given == options.ports.end() && target != setup.printers.end() &&
        PrinterDeviceOf(target->second) != PrinterDevice::kNone) {
      setup.devicePorts[address] = lpt;
    }
  }
  setup.date = options.date;
  setup.drawing = options.drawing;
  return setup;
}

// Not for use while another source file's globals are being initialised: kOptions is built at run
// time and may not exist yet.
const OptionTable<HostOptions>& HostOptionTable() { return kOptions; }

// The list of options comes from kOptions, so a new entry shows up by itself. The exit statuses
// are written out by hand and must be kept in step with the code that returns them.
std::string HelpText() {
  return "Usage: kestovar [OPTION]...\n"
         "Makes directory labels for diskettes. The program itself takes no arguments;\n"
         "these options describe the machine it runs on.\n"
         "\n" +
         OptionsHelp(HelpOf(kOptions), 22) +
         "\n"
         "Exit status: 0 when the program ends normally, 1 when it stops on a failure, 2\n"
         "for a bad option, a drive image that holds no usable FAT volume, a terminal it\n"
         "cannot use or a data folder it cannot make, 70 on an internal error.\n";
}

}  // namespace kestovar
