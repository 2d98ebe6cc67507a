#include "batch/batch_options.h"

#include <optional>
#include <string_view>

#include "batch/label_name.h"
#include "host/command_line/offset_option.h"
#include "host/command_line/option_scan.h"
#include "host/host_options.h"

namespace kestovar {
namespace {

enum OptionCode : int {
  kParams = 1000,
  kDate,
  kNoDate,
  kName,
  kNameFrom,
  kSheet,
  kOffset,
  kJobs,
  kOutput = 'o',
  kHelp = 'h',
  kVersion = 'V',
};

constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, kOutput},
    {"params", required_argument, nullptr, kParams},
    {"date", required_argument, nullptr, kDate},
    {"no-date", no_argument, nullptr, kNoDate},
    {"name", required_argument, nullptr, kName},
    {"name-from", required_argument, nullptr, kNameFrom},
    {"sheet", required_argument, nullptr, kSheet},
    {"offset", required_argument, nullptr, kOffset},
    {"jobs", required_argument, nullptr, kJobs},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// More workers than this would only hold more finished labels in memory.
constexpr int kMostJobs = 1024;

std::string ParseJobs(std::string_view text, BatchOptions& options) {
  const std::optional<int> jobs = WholeNumber(text);
  if (!jobs || *jobs < 1 || *jobs > kMostJobs) {
    return "--jobs " + Quoted(text) + ": expected a number of jobs from 1 to " +
           std::to_string(kMostJobs);
  }
  options.jobs = *jobs;
  return "";
}

std::string ParseNameFrom(std::string_view text, BatchOptions& options) {
  if (text == "volume") {
    options.nameSource = NameSource::kVolumeLabel;
  } else if (text == "file") {
    options.nameSource = NameSource::kFileName;
  } else {
    return "--name-from " + Quoted(text) + ": expected 'volume' or 'file'";
  }
  return "";
}

std::string ParseOption(int code, std::string_view value, BatchOptions& options) {
  switch (code) {
    case kOutput:
      if (value.empty()) return "-o: the output file name is empty";
      options.output = value;
      return "";
    case kParams:
      if (value.empty()) return "--params: the parameter file name is empty";
      options.params = value;
      return "";
    case kDate:
      options.date = CalendarDate(value);
      if (!options.date) return "--date " + Quoted(value) + ": expected a real date as YYYY-MM-DD";
      return "";
    case kNoDate:
      options.includeDate = false;
      return "";
    case kName:
      if (const std::string problem = TypedLabelNameProblem(value); !problem.empty()) {
        return "--name " + Quoted(value) + ": " + problem;
      }
      options.name = value;
      return "";
    case kNameFrom:
      return ParseNameFrom(value, options);
    case kSheet: {
      drawing::DrawingOptions drawing;
      std::string problem = TakeSheetOption(value, drawing);
      if (problem.empty()) options.sheet = drawing.sheet;
      return problem;
    }
    case kOffset:
      return TakeOffsetOption(value, options.offset);
    case kJobs:
      return ParseJobs(value, options);
    case kHelp:
      options.help = true;
      return "";
    case kVersion:
      options.version = true;
      return "";
    default:
      return "unrecognised option";
  }
}

// What the options say together, once each has been read.
std::string CompletenessProblem(const BatchOptions& options) {
  if (options.images.empty()) return "no image, folder or device to label";
  if (options.output.empty()) return "no output: give -o OUT.pdf, .png, .svg or .prn";
  return "";
}

}  // namespace

ParsedBatchOptions ParseBatchOptions(const std::vector<std::string>& arguments) {
  ParsedBatchOptions parsed;
  const OptionScan scan = ScanOptions(
      arguments, "o:hV", kLongOptions,
      [&](int code, std::string_view value) { return ParseOption(code, value, parsed.options); });
  parsed.error = scan.error;
  if (!parsed.error.empty()) return parsed;
  for (const std::string& operand : scan.operands) parsed.options.images.emplace_back(operand);
  if (!parsed.options.help && !parsed.options.version) {
    parsed.error = CompletenessProblem(parsed.options);
  }
  return parsed;
}

std::string BatchHelpText() {
  return "Usage: kestovar-batch [OPTION]... IMAGE... -o OUT\n"
         "Prints the directory label of each diskette image, folder or floppy device, in the\n"
         "order given, as KESTOVAR prints it at its diskette prompt.\n"
         "\n"
         "  -o, --output OUT     OUT.pdf, OUT.png or OUT.svg: the labels drawn on label\n"
         "                       sheets; any other name: the printer's byte stream\n"
         "  --sheet NAME         the sheet layout of a drawn output (strip, letter-2x10,\n"
         "                       a4-2x8; default strip)\n"
         "  --offset X,Y         move everything on the sheets X right and Y down, to make\n"
         "                       up for a printer that feeds off place: millimetres, or\n"
         "                       inches as 0.04in,0in\n"
         "  --params FILE        the parameter file (default: the program's own INITIAL2)\n"
         "  --date YYYY-MM-DD    the date the program sees (default: today)\n"
         "  --no-date            leave the date off the first label's heading\n"
         "  --name TEXT          the label name, as typed into its field (default\n"
         "                       'Diskette Directory')\n"
         "  --name-from volume|file\n"
         "                       head each label with the image's volume label or its file\n"
         "                       name without the extension, cut to 21 characters\n"
         "  --jobs N             label N images at a time (default: one per core)\n"
         "  --help, --version\n"
         "\n"
         "Exit status: 0 when every image was labelled, 1 when some were refused, 2 for bad\n"
         "arguments (nothing is written then).\n";
}

}  // namespace kestovar
