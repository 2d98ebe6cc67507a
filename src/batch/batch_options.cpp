#include "batch/batch_options.h"

#include <optional>
#include <string_view>

#include "batch/label_name.h"
#include "batch/report_file.h"
#include "drawing/output_format.h"
#include "drawing/sheet_layout.h"
#include "host/command_line/help_entry.h"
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
  kFirst,
  kCopies,
  kOutline,
  kLook,
  kReport,
  kFormat,
  kFilesFrom,
  kNull,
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
    {"first", required_argument, nullptr, kFirst},
    {"copies", required_argument, nullptr, kCopies},
    {"outline", no_argument, nullptr, kOutline},
    {"look", required_argument, nullptr, kLook},
    {"report", required_argument, nullptr, kReport},
    {"format", required_argument, nullptr, kFormat},
    {"files-from", required_argument, nullptr, kFilesFrom},
    {"null", no_argument, nullptr, kNull},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// More workers than this would only hold more finished labels in memory.
constexpr int kMostJobs = 1024;
constexpr int kMostCopies = 99;

// A count from 1 to most into `into`; "" or the line naming the bad value.
std::string ParseCount(std::string_view option, std::string_view what, int most,
                       std::string_view text, int& into) {
  const std::optional<int> count = WholeNumber(text);
  if (!count || *count < 1 || *count > most) {
    return std::string(option) + " " + Quoted(text) + ": expected a number of " +
           std::string(what) + " from 1 to " + std::to_string(most);
  }
  into = *count;
  return "";
}

// Only the form here: how many places the sheet has is known once all options are read.
std::string ParseFirst(std::string_view text, BatchOptions& options) {
  const std::optional<int> first = WholeNumber(text);
  if (!first || *first < 1) {
    return "--first " + Quoted(text) + ": expected the position of a label on the sheet, from 1";
  }
  options.firstPlace = *first;
  return "";
}

std::string ParseReport(std::string_view text, BatchOptions& options) {
  if (!ReportFormatOf(text)) {
    return "--report " + Quoted(text) + ": the report's name must end in .csv or .json";
  }
  options.report = text;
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

std::string ParseFormat(std::string_view text, BatchOptions& options) {
  if (text == "stream") {
    options.format = OutputKind{};
  } else if (text == "pdf") {
    options.format = OutputKind{drawing::OutputFormat::kPdf};
  } else if (text == "png") {
    options.format = OutputKind{drawing::OutputFormat::kPng};
  } else if (text == "svg") {
    options.format = OutputKind{drawing::OutputFormat::kSvg};
  } else {
    return "--format " + Quoted(text) + ": expected 'stream', 'pdf', 'png' or 'svg'";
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
      return ParseCount("--jobs", "jobs", kMostJobs, value, options.jobs);
    case kFormat:
      return ParseFormat(value, options);
    case kFilesFrom:
      if (value.empty()) return "--files-from: the file name is empty";
      options.filesFrom = value;
      return "";
    case kNull:
      options.nullSeparated = true;
      return "";
    case kFirst:
      return ParseFirst(value, options);
    case kCopies:
      return ParseCount("--copies", "copies", kMostCopies, value, options.copies);
    case kOutline:
      options.outline = true;
      return "";
    case kLook: {
      drawing::DrawingOptions drawing;
      std::string problem = TakeLookOption(value, drawing);
      if (problem.empty()) options.look = drawing.look;
      return problem;
    }
    case kReport:
      return ParseReport(value, options);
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

// Whether the labels are drawn: --format says so, else the output's name.
bool Drawn(const BatchOptions& options) {
  if (options.format) return options.format->drawing.has_value();
  return drawing::FormatOfPath(options.output).has_value();
}

// The options that only a drawing can follow, against the output and its sheet.
std::string DrawingProblem(const BatchOptions& options) {
  if (!Drawn(options)) {
    if (options.firstPlace != 1)
      return "--first: a place on a sheet is for .pdf, .png and .svg outputs";
    if (options.outline) return "--outline: label edges are drawn in .pdf, .png and .svg outputs";
    if (options.look) return "--look: a look is for .pdf, .png and .svg outputs";
    if (options.offset != drawing::SheetOffset{}) {
      return "--offset: moving the labels is for .pdf, .png and .svg outputs";
    }
  }
  if (options.firstPlace == 1) return "";
  const std::string first = "--first " + std::to_string(options.firstPlace);
  if (!options.sheet || options.sheet->LabelsPerPage() == 1) {
    return first + ": the strip has no used places; give a --sheet of labels";
  }
  if (options.firstPlace > options.sheet->LabelsPerPage()) {
    return first + ": a " + std::string(options.sheet->name) + " sheet has " +
           std::to_string(options.sheet->LabelsPerPage()) + " labels";
  }
  return "";
}

// What the options say together, once each has been read.
std::string CompletenessProblem(const BatchOptions& options) {
  if (options.nullSeparated && !options.filesFrom) return "--null: only with --files-from";
  if (options.images.empty() && !options.filesFrom) return "no image, folder or device to label";
  if (options.output.empty()) return "no output: give -o OUT.pdf, .png, .svg or .prn";
  return DrawingProblem(options);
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
  return std::string() +
         "Usage: kestovar-batch [OPTION]... IMAGE... -o OUT\n"
         "  or:  kestovar-batch [OPTION]... --files-from LIST -o OUT\n"
         "Prints the directory label of each diskette image, folder or floppy device,\n"
         "in the order given, as KESTOVAR prints it at its diskette prompt. An image may\n"
         "also be an ImageDisk, TeleDisk or CopyQM file, or images in a zip, 7z, tar or\n"
         "gz file: each is labelled.\n"
         "\n"
         "  -o, --output OUT     OUT.pdf, OUT.png or OUT.svg: the labels drawn on label\n"
         "                       sheets; any other name: the printer's byte stream;\n"
         "                       -, /dev/stdout, /dev/fd/N: that descriptor, written as\n"
         "                       it stands. An existing diskette image, drive or\n"
         "                       read-only file is never replaced\n"
         "  --format KIND        stream, pdf, png or svg: what OUT is where its name does\n"
         "                       not say (-o - takes stream or pdf)\n" +
         HelpEntry("--sheet NAME",
                   "the sheet layout of a drawn output (" + drawing::SheetLayoutNames() +
                       "; default " + std::string(drawing::StripLayout().name) + ")",
                   23) +
         HelpEntry("--offset X,Y",
                   "move everything on the sheets X right and Y down, to make up for a printer "
                   "that feeds off place: millimetres, or inches as 0.04in,0in",
                   23) +
         "  --first N            put the first label at place N of the first sheet,\n"
         "                       counted row by row from 1 at the top left, to use up a\n"
         "                       partly used sheet\n"
         "  --outline            draw each label's edge, to test the alignment on plain\n"
         "                       paper\n"
         "  --look font|dots     the characters in a monospace font (default) or as the\n"
         "                       print head's dots (PNG and SVG)\n"
         "  --copies N           each image's labels N times in a row (1 to 99)\n"
         "  --report FILE        FILE.csv or FILE.json: one record an image, with the\n"
         "                       names that no label holds\n"
         "  --params FILE        the parameter file (default: the program's own INITIAL2)\n"
         "  --date YYYY-MM-DD    the date the program sees (default: today)\n"
         "  --no-date            leave the date off the first label's heading\n"
         "  --name TEXT          the label name (default 'Diskette Directory')\n"
         "  --name-from volume|file\n"
         "                       head each label with the image's volume label or its file\n"
         "                       name without the extension, cut to 21 characters\n"
         "  --files-from LIST    label the images named in LIST too, one a line, after\n"
         "                       those given (- reads standard input)\n"
         "  --null               the names in LIST end in NUL, as find -print0 writes them\n"
         "  --jobs N             label N images at a time (default: one per core)\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n"
         "\n"
         "Exit status: 0 when every image was labelled, 1 when some were refused or the\n"
         "output failed (the batch stops there), 2 for bad arguments (nothing is written\n"
         "then).\n";
}

}  // namespace kestovar
