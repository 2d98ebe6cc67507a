/*
 * Turns the arguments of kestovar-batch into a BatchOptions, or into one line that says what is
 * wrong with them. A single table pairs each option's help text with the function that reads its
 * value; the scan and the help text both work from it. Such a function returns an empty string on
 * success and the problem's text otherwise, and it judges its own value alone, because options
 * further along may still change the rest. What the options mean together is judged after the
 * scan, in a fixed order: the sheet is chosen first, then the checks that depend on it run.
 */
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
#include "host/command_line/option_table.h"
#include "host/host_options.h"

namespace kestovar {
namespace {

// More workers than this would only hold more finished labels in memory.
constexpr int kMostJobs = 1024;
// The help row of --copies writes this limit out by hand, so the two change together.
constexpr int kMostCopies = 99;

// A count from 1 to most into `into`; "" or the line naming the bad value.
std::string ParseCount(std::string_view option, std::string_view what, int most,
                       std::string_view text, int& into) {
  const std::optional<int> count = WholeNumber(text);
  // The empty optional is tested first, so the comparisons never read a missing number. Both ends
  // are allowed: with most at 99, "1" and "99" pass while "0" and "100" are refused.
  if (!count || *count < 1 || *count > most) {
    return std::string(option) + " " + Quoted(text) + ": expected a number of " +
           std::string(what) + " from 1 to " + std::to_string(most);
  }
  // Written only once the value has passed, so a refused value leaves the caller's default as it
  // was.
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
    return "--report " + Quoted(text) +
           ": the report's name must end in .csv, .json, .xml or .html, or be - for standard "
           "output";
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
    // A kind with no drawing in it is an explicit request for the byte stream. That differs from
    // leaving options.format unset, which lets the output's name decide: see Drawn.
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

// One row an option, in the order --help lists them.
const OptionTable<BatchOptions> kOptions = WithHelpAndVersion<BatchOptions>({
    {{"output", 'o', "OUT",
      "OUT.pdf, OUT.png or OUT.svg: the labels drawn on label sheets; any other name: the "
      "printer's byte stream; -, /dev/stdout, /dev/fd/N: that descriptor, written as it "
      "stands. An existing diskette image, drive or read-only file is never replaced"},
     [](std::string_view value, BatchOptions& options) -> std::string {
       // Refused here so that an empty options.output can later mean just one thing, that no -o
       // was given; CompletenessProblem relies on that.
       if (value.empty()) return "-o: the output file name is empty";
       options.output = value;
       return "";
     }},
    {{"format", 0, "KIND",
      "stream, pdf, png or svg: what OUT is where its name does not say (-o - takes stream or "
      "pdf)"},
     ParseFormat},
    {{"sheet", 0, "NAME",
      "the sheet layout of a drawn output (" + drawing::SheetLayoutNames() + "; default " +
          std::string(drawing::StripLayout().name) + ")" + StockHelp()},
     [](std::string_view value, BatchOptions& options) {
       // Only kept for now: --part may come before or after --sheet, so the two are resolved
       // together in SheetProblem once the scan is done.
       options.sheetChoice.name = value;
       return std::string();
     }},
    {{"part", 0, "PART", kPartHelp},
     [](std::string_view value, BatchOptions& options) {
       options.sheetChoice.part = value;
       return std::string();
     }},
    {{"offset", 0, "X,Y",
      "move everything on the sheets X right and Y down, to make up for a printer that feeds "
      "off place: millimetres, or inches as 0.04in,0in"},
     [](std::string_view value, BatchOptions& options) {
       return TakeOffsetOption(value, options.offset);
     }},
    {{"first", 0, "N",
      "put the first label at place N of the first sheet, counted row by row from 1 at the "
      "top left, to use up a partly used sheet"},
     ParseFirst},
    {{"outline", 0, "", "draw each label's edge, to test the alignment on plain paper"},
     [](std::string_view, BatchOptions& options) {
       options.outline = true;
       return std::string();
     }},
    {{"look", 0, "font|dots",
      "the characters in a monospace font (default) or as the print head's dots (a PDF keeps "
      "the text under them)"},
     [](std::string_view value, BatchOptions& options) {
       // TakeLookOption fills a whole DrawingOptions, so it gets a scratch one and the look alone
       // is copied out. options.look stays unset unless --look was given, which is how
       // DrawingProblem can tell that it was.
       drawing::DrawingOptions drawing;
       std::string problem = TakeLookOption(value, drawing);
       if (problem.empty()) options.look = drawing.look;
       return problem;
     }},
    {{"copies", 0, "N", "each image's labels N times in a row (1 to 99)"},
     [](std::string_view value, BatchOptions& options) {
       return ParseCount("--copies", "copies", kMostCopies, value, options.copies);
     }},
    {{"report", 0, "FILE",
      "FILE.csv, FILE.json, FILE.xml (- for CSV on standard output): one record an image, "
      "with its checksums, its files, its labels and the names that no label holds; "
      "FILE.html: a page of them to look at, each with its labels"},
     ParseReport},
    {{"recursive", 'r', "",
      "walk the folders given, at any depth, and label the images in them, found by their "
      "bytes, in the order sort -V gives their paths"},
     [](std::string_view, BatchOptions& options) {
       options.recursive = true;
       return std::string();
     }},
    {{"skip-listed", 0, "REPORT",
      "label only the images whose sectors' SHA-256 the earlier REPORT (.csv, .json, .xml or "
      ".html) "
      "does not record"},
     [](std::string_view value, BatchOptions& options) -> std::string {
       if (value.empty()) return "--skip-listed: the report's name is empty";
       options.skipListed = value;
       return "";
     }},
    {{"strict", 0, "",
      "refuse the whole batch, before anything is written, when an image given is missing or "
      "cannot be read (without it, that image alone is refused)"},
     [](std::string_view, BatchOptions& options) {
       options.strict = true;
       return std::string();
     }},
    {{"params", 0, "FILE", "the parameter file (default: the program's own INITIAL2)"},
     [](std::string_view value, BatchOptions& options) -> std::string {
       if (value.empty()) return "--params: the parameter file name is empty";
       options.params = value;
       return "";
     }},
    {{"date", 0, "YYYY-MM-DD", "the date the program sees (default: today)"},
     [](std::string_view value, BatchOptions& options) -> std::string {
       // A date that does not parse leaves the optional empty, the same state as no --date at all;
       // the returned line is what keeps a mistyped date from passing as today's.
       options.date = CalendarDate(value);
       if (!options.date) return "--date " + Quoted(value) + ": expected a real date as YYYY-MM-DD";
       return "";
     }},
    {{"no-date", 0, "", "leave the date off the first label's heading"},
     [](std::string_view, BatchOptions& options) {
       options.includeDate = false;
       return std::string();
     }},
    {{"name", 0, "TEXT", "the label name (default 'Diskette Directory')"},
     [](std::string_view value, BatchOptions& options) -> std::string {
       if (const std::string problem = TypedLabelNameProblem(value); !problem.empty()) {
         return "--name " + Quoted(value) + ": " + problem;
       }
       options.name = value;
       return "";
     }},
    {{"name-from", 0, "volume|file",
      "head each label with the image's volume label or its file name without the "
      "extension, cut to 21 characters"},
     ParseNameFrom},
    {{"files-from", 0, "LIST",
      "label the images named in LIST too, one a line, after those given (- reads standard "
      "input)"},
     [](std::string_view value, BatchOptions& options) -> std::string {
       if (value.empty()) return "--files-from: the file name is empty";
       // "-" is stored like any other name; it is BatchImages that takes it as standard input.
       options.filesFrom = value;
       return "";
     }},
    {{"null", 0, "", "the names in LIST end in NUL, as find -print0 writes them"},
     [](std::string_view, BatchOptions& options) {
       options.nullSeparated = true;
       return std::string();
     }},
    {{"jobs", 0, "N", "label N images at a time (default: one per core)"},
     [](std::string_view value, BatchOptions& options) {
       // Zero is refused like any other number out of range, so the default of one job per core is
       // had by leaving the option out, not by --jobs 0.
       return ParseCount("--jobs", "jobs", kMostJobs, value, options.jobs);
     }},
});

}  // namespace

// Parsing and --help share this one table, so a row added to it is both accepted and documented.
const OptionTable<BatchOptions>& BatchOptionTable() { return kOptions; }

namespace {

// Whether the labels are drawn: --format says so, else the output's name.
bool Drawn(const BatchOptions& options) {
  // An explicit format wins over the name: with --format stream, an output called OUT.pdf is not
  // drawn.
  if (options.format) return options.format->drawing.has_value();
  return drawing::FormatOfPath(options.output).has_value();
}

// The name after "a" or "an" as it is said: "an a4-2x8", "a letter-2x10". A letter standing
// alone, as in a paper size, is said by its name ("an f4", "a b5").
std::string WithArticle(std::string_view name) {
  // Past the end of the name this gives NUL rather than reading out of range, so empty and
  // one-letter names need no case of their own.
  const auto lower = [&](std::size_t at) {
    return at < name.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(name[at])))
                            : '\0';
  };
  const char first = lower(0);
  // Anything but a letter in second place, the end of the name included, makes the first letter
  // stand alone.
  const bool alone = std::isalpha(static_cast<unsigned char>(lower(1))) == 0;
  // The long list holds the letters whose spoken names begin with a vowel sound, so "f4" becomes
  // "an f4" and "b5" becomes "a b5". In "letter-2x10" the "l" is followed by another letter, so
  // the short list applies and gives "a". "u" is in neither list, as its name begins with a "y"
  // sound.
  const std::string_view vowels = alone ? "aefhilmnorsx" : "aeio";
  const bool an = first != '\0' && vowels.find(first) != std::string_view::npos;
  return (an ? "an " : "a ") + std::string(name);
}

// The options that only a drawing can follow, against the output and its sheet.
std::string DrawingProblem(const BatchOptions& options) {
  if (!Drawn(options)) {
    // These checks compare with the defaults, so --first 1 or an offset of zero passes with a byte
    // stream too: neither asks for anything.
    if (options.firstPlace != 1)
      return "--first: a place on a sheet is for .pdf, .png and .svg outputs";
    if (options.outline) return "--outline: label edges are drawn in .pdf, .png and .svg outputs";
    if (options.look) return "--look: a look is for .pdf, .png and .svg outputs";
    if (options.offset != drawing::SheetOffset{}) {
      return "--offset: moving the labels is for .pdf, .png and .svg outputs";
    }
  }
  // From here on the output is drawn and the place is 2 or more, since a byte stream with such a
  // place was refused above.
  if (options.firstPlace == 1) return "";
  const std::string first = "--first " + std::to_string(options.firstPlace);
  // An unset sheet means the strip, the default layout. Testing it first also guards the calls
  // through options.sheet below.
  if (!options.sheet || options.sheet->LabelsPerPage() == 1) {
    return first + ": the strip has no used places; give a --sheet of labels";
  }
  // The last place is allowed: on a sheet of 16 labels, place 16 passes and 17 is refused.
  if (options.firstPlace > options.sheet->LabelsPerPage()) {
    return first + ": " + WithArticle(options.sheet->name) + " sheet has " +
           std::to_string(options.sheet->LabelsPerPage()) + " labels";
  }
  return "";
}

// The sheet that --sheet and --part name together.
std::string SheetProblem(BatchOptions& options) {
  // ChooseSheet is called even without --sheet, so it also sees a --part given alone. Its choice
  // is kept only when a sheet was named; otherwise options.sheet stays unset, which DrawingProblem
  // reads as the strip.
  drawing::DrawingOptions drawing;
  std::string problem = ChooseSheet(options.sheetChoice, drawing);
  if (problem.empty() && !options.sheetChoice.name.empty()) options.sheet = drawing.sheet;
  return problem;
}

// What the options say together, once each has been read.
std::string CompletenessProblem(const BatchOptions& options) {
  // The first problem found is the one reported. DrawingProblem comes last because it may judge by
  // the output's name, which has to be there first.
  if (options.nullSeparated && !options.filesFrom) return "--null: only with --files-from";
  if (options.images.empty() && !options.filesFrom) return "no image, folder or device to label";
  if (options.output.empty()) return "no output: give -o OUT.pdf, .png, .svg or .prn";
  return DrawingProblem(options);
}

}  // namespace

ParsedBatchOptions ParseBatchOptions(const std::vector<std::string>& arguments) {
  ParsedBatchOptions parsed;
  const OptionScan scan = ScanOptionTable(arguments, BatchOptionTable(), parsed.options);
  parsed.error = scan.error;
  // After a failed scan the options may be half filled, so the combined checks are skipped and the
  // scan's own message stands.
  if (!parsed.error.empty()) return parsed;
  // Operands keep their order on the command line; the names from a --files-from list are added
  // behind them later, by BatchImages.
  for (const std::string& operand : scan.operands) parsed.options.images.emplace_back(operand);
  // Requests for help, the version or the list of sheets need no image or output, so they must not
  // be refused for lacking them.
  if (!parsed.options.help && !parsed.options.version && !parsed.options.sheetChoice.List()) {
    parsed.error = SheetProblem(parsed.options);
    // Must follow SheetProblem, which sets the options.sheet that the check of --first reads.
    if (parsed.error.empty()) parsed.error = CompletenessProblem(parsed.options);
  }
  return parsed;
}

// The option list comes from the table, but the usage lines and exit statuses are plain text, to
// be kept in step by hand with what the command does.
std::string BatchHelpText() {
  return "Usage: kestovar-batch [OPTION]... IMAGE... -o OUT\n"
         "  or:  kestovar-batch [OPTION]... --files-from LIST -o OUT\n"
         "Prints the directory label of each diskette image, folder or floppy device,\n"
         "in the order given, as KESTOVAR prints it at its diskette prompt. An image may\n"
         "also be an ImageDisk, TeleDisk or CopyQM file, or images in a zip, 7z, tar or\n"
         "gz file: each is labelled.\n"
         "\n" +
         OptionsHelp(HelpOf(BatchOptionTable()), 23) +
         "\n"
         "Exit status: 0 when every image was labelled, 1 when some were refused or the\n"
         "output failed (the batch stops there), 2 for bad arguments (nothing is written\n"
         "then), 70 on an internal error.\n";
}

}  // namespace kestovar
