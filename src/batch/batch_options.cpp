#include "batch/batch_options.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

#include "batch/label_name.h"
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
    {"jobs", required_argument, nullptr, kJobs},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// More workers than this would only hold more finished labels in memory.
constexpr int kMostJobs = 1024;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string OptionName(int code) {
  for (const option& entry : kLongOptions) {
    if (entry.name != nullptr && entry.val == code) return std::string("--") + entry.name;
  }
  return std::string("-") + static_cast<char>(code);
}

std::string ParseJobs(std::string_view text, BatchOptions& options) {
  int jobs = 0;
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, jobs);
  if (text.empty() || problem != std::errc() || stop != end || jobs < 1 || jobs > kMostJobs) {
    return "--jobs " + Quoted(text) + ": expected a number of jobs from 1 to " +
           std::to_string(kMostJobs);
  }
  options.jobs = jobs;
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
    case kSheet:
      options.sheet = value;
      return "";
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

std::string UnrecognisedOption(std::string_view argument, int code) {
  if (argument.starts_with("--")) {
    const std::size_t equals = argument.find('=');
    if (code != 0 && equals != std::string_view::npos) {
      return "option " + Quoted(argument.substr(0, equals)) + " takes no value";
    }
    return "unrecognised option " + Quoted(argument);
  }
  return "unrecognised option " + Quoted(std::string("-") + static_cast<char>(code));
}

// What the options say together, once each has been read.
std::string CompletenessProblem(const BatchOptions& options) {
  if (options.images.empty()) return "no image, folder or device to label";
  if (options.output.empty()) return "no output: give -o OUT.pdf, .png, .svg or .prn";
  return "";
}

}  // namespace

ParsedBatchOptions ParseBatchOptions(const std::vector<std::string>& arguments) {
  // getopt_long reorders its vector, so it works on a copy.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  ParsedBatchOptions parsed;
  optind = 0;  // start afresh, also when called more than once
  opterr = 0;  // the messages are ours
  for (;;) {
    const int code = getopt_long(argc, argv.data(), ":o:hV", kLongOptions, nullptr);
    if (code == -1) break;
    if (code == ':') {
      parsed.error = "option " + OptionName(optopt) + " needs a value";
    } else if (code == '?') {
      parsed.error = UnrecognisedOption(argv[optind - 1], optopt);
    } else {
      parsed.error = ParseOption(code, optarg != nullptr ? optarg : "", parsed.options);
    }
    if (!parsed.error.empty()) return parsed;
  }
  for (int i = optind; i < argc; ++i) parsed.options.images.emplace_back(argv[i]);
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
         "  --params FILE        the parameter file (default: the program's own INITIAL2)\n"
         "  --date YYYY-MM-DD    the date the program sees (default: today)\n"
         "  --no-date            leave the date off the labels\n"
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
