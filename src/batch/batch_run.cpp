#include "batch/batch_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <tuple>

#include "batch/bad_arguments.h"
#include "batch/batch_images.h"
#include "batch/batch_options.h"
#include "batch/batch_report.h"
#include "batch/image_labelling.h"
#include "batch/label_delivery.h"
#include "batch/label_output.h"
#include "batch/listed_images.h"
#include "batch/output_target.h"
#include "batch/parameter_source.h"
#include "batch/report_file.h"
#include "host/command_line/complaint.h"
#include "host/command_line/exit_status.h"
#include "host/machine/host_machine.h"
#include "platform/failure.h"
#include "ui/numeric_value.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

constexpr int kLabelled = 0;
constexpr const char* kCommand = "kestovar-batch";

int Workers(const BatchOptions& options, const BatchEnvironment& environment, int images) {
  const int wanted = options.jobs > 0 ? options.jobs : std::max(environment.cores, 1);
  return std::min(wanted, images);
}

// Whether the output is the file the descriptor writes to (-o -, a pipe to a print queue).
bool IsFileOf(const fs::path& output, int descriptor) {
  const std::optional<struct stat> written = OutputStatus(output);
  struct stat open {};
  return descriptor >= 0 && written && ::fstat(descriptor, &open) == 0 &&
         SameStatus(*written, open);
}

// A summary that standard output did not take is a failure to tell: the labels are written,
// but whoever reads the counts would read nothing. Said on standard error, unless the summary
// went there.
bool SummaryWritten(std::ostream& summary, const BatchEnvironment& environment) {
  if (&summary == &environment.errors) return true;
  summary.flush();
  if (summary.good()) return true;
  // The write that failed set it: a stream that failed writes nothing more.
  const int error = errno;
  Complain(environment.errors, kCommand,
           std::string("cannot write the summary: ") +
               (error != 0 ? std::strerror(error) : "the output took no more"));
  return false;
}

// The catalogue of the images (--report), written as their labels are: its first failure is
// kept, and it replaces an earlier one only once every label was written.
class Catalogue {
 public:
  // stream: standard output, for the report named "-"; inputs: the files the batch reads.
  Catalogue(const std::optional<fs::path>& name, std::ostream& stream, const RunInputs& inputs) {
    if (!name) return;
    if (*name == kStandardOutputReport) {
      file_ = ReportFile::OpenStream(stream);
      return;
    }
    std::string problem;
    std::tie(file_, problem) = ReportFile::Open(*name, inputs);
    if (!file_) throw BadArguments{problem};
  }

  void Add(const ImageRecord& record) {
    if (!file_ || !failure_.empty()) return;
    try {
      file_->Add(record);
    } catch (const HostFailure&) {
      failure_ = file_->Failure();
    }
  }

  // A report of labels that were not written would tell of what is not there.
  void Close(bool allWritten) {
    if (file_ && allWritten && failure_.empty()) {
      try {
        file_->Finish();
      } catch (const HostFailure&) {
        failure_ = file_->Failure();
      }
    }
    file_.reset();
  }

  const std::string& Failure() const { return failure_; }

 private:
  std::unique_ptr<ReportFile> file_;
  std::string failure_;
};

JobSettings SettingsOf(const BatchOptions& options, const BatchParameters& parameters) {
  return {.parameters = parameters.parameters,
          .codes = parameters.codes,
          // One date for the whole batch, even one that runs past midnight.
          .date = HostMachine({}, options.date).Today(),
          .includeDate = options.includeDate};
}

std::unique_ptr<LabelOutput> OpenOutput(const BatchOptions& options,
                                        const BatchParameters& parameters,
                                        const RunInputs& inputs) {
  // The labels stand where the tab puts the print; the pages are drawn on as many threads as
  // the label jobs run on.
  const LabelDrawing drawing{.outline = options.outline,
                             .look = options.look.value_or(drawing::Look::kFont),
                             .firstPlace = options.firstPlace,
                             .tab = NumericValue(parameters.parameters.TabParam),
                             .threads = options.jobs,
                             .offset = options.offset};
  OpenedOutput opened =
      OpenLabelOutput(options.output, options.format, options.sheet,
                      parameters.parameters.PrinterTypeParam[0] - '0', drawing, inputs);
  if (!opened.output) throw BadArguments{opened.error};
  return std::move(opened.output);
}

void WarnOfCharactersOutside(int outside, const BatchEnvironment& environment) {
  if (outside == 0) return;
  Complain(environment.errors, kCommand,
           "warning: " + std::to_string(outside) +
               (outside == 1 ? " character reaches past the edge of its label and is"
                             : " characters reach past the edge of their label and are") +
               " cut there");
}

// What the batch ends with once every image had its turn.
int Conclusion(const BatchReport& report, const Catalogue& catalogue, std::ostream& summary,
               const BatchOptions& options, const BatchEnvironment& environment) {
  if (!catalogue.Failure().empty()) {
    SummaryWritten(summary, environment);
    Complain(environment.errors, kCommand, options.report->string() + ": " + catalogue.Failure());
    return kExitFailure;
  }
  if (report.labelCount() == 0) {
    summary << "no label was made: " << Shown(options.output.string()) << " not written\n";
  }
  if (!SummaryWritten(summary, environment)) return kExitFailure;
  return report.refusedCount() == 0 ? kLabelled : kExitFailure;
}

// Where the summary goes: standard output, unless the labels or the report go there.
std::ostream& SummaryStream(const BatchOptions& options, const BatchEnvironment& environment) {
  const bool labelsThere = options.output == kStandardOutputReport ||
                           IsFileOf(options.output, environment.reportDescriptor);
  if (options.report == fs::path(kStandardOutputReport)) {
    if (labelsThere) {
      throw BadArguments{
          "--report -: the labels go to standard output; name a file for the report"};
    }
    return environment.errors;
  }
  return labelsThere ? environment.errors : environment.report;
}

// The sheet of a drawn output, whose places the labels are counted on; nullopt for a stream.
std::optional<drawing::SheetLayout> DrawnSheet(const BatchOptions& options,
                                               const LabelOutput& output) {
  if (!output.Drawn()) return std::nullopt;
  return options.sheet.value_or(drawing::StripLayout());
}

int RunBatch(const BatchOptions& options, const BatchEnvironment& environment) {
  const std::vector<std::string> images = BatchImages(options, environment);
  // When the labels go where the summary would, the summary must not end up on the labels.
  std::ostream& summary = SummaryStream(options, environment);
  const BatchParameters parameters = BatchParametersOf(options, environment);
  const JobSettings settings = SettingsOf(options, parameters);
  const bool existed = OutputStatus(options.output).has_value();
  const RunInputs inputs = BatchInputs(options, environment, images);
  std::unique_ptr<LabelOutput> output = OpenOutput(options, parameters, inputs);
  const bool inPlace = output->InPlace();
  Catalogue catalogue(options.report, environment.report, inputs);
  const std::unordered_set<std::string> listed =
      options.skipListed ? ListedImages(*options.skipListed) : std::unordered_set<std::string>{};
  const ImageCataloguing cataloguing{
      .records = options.report.has_value(),
      .pictures = options.report && ReportFormatOf(*options.report) == ReportFormat::kHtml,
      .listed = options.skipListed ? &listed : nullptr};

  const int count = static_cast<int>(images.size());
  BatchReport report(environment.progress, count, environment.progressColumns,
                     environment.progressDescriptor);
  const std::optional<OutputStopped> stopped = LabelAll(
      images, Workers(options, environment, count),
      {.label =
           [&](const fs::path& image) { return LabelImage(options, settings, image, cataloguing); },
       .copies = options.copies,
       .output = *output,
       .report = report,
       .addRecord = [&](const ImageRecord& record) { catalogue.Add(record); },
       .sheet = DrawnSheet(options, *output),
       .firstPlace = options.firstPlace});
  const int outside = output->CharactersOutside();
  output.reset();
  catalogue.Close(!stopped);
  if (stopped) {
    // The summary counts the labels the output holds, and no other.
    const int reached = inPlace ? report.labelCount() : 0;
    report.Reached(reached);
    report.Summarise(summary, false);
    SummaryWritten(summary, environment);
    Complain(environment.errors, kCommand,
             StopLine(*stopped, count, reached, inPlace, existed, options.output));
    return kExitFailure;
  }
  report.Summarise(summary, options.report.has_value() && catalogue.Failure().empty());
  WarnOfCharactersOutside(outside, environment);
  return Conclusion(report, catalogue, summary, options, environment);
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& arguments,
                    const BatchEnvironment& environment) {
  const ParsedBatchOptions parsed = ParseBatchOptions(arguments);
  if (!parsed.error.empty()) {
    Complain(environment.errors, kCommand, parsed.error + " (see " + kCommand + " --help)");
    return kExitBadUsage;
  }
  if (parsed.options.help) {
    environment.report << BatchHelpText();
    return kLabelled;
  }
  if (parsed.options.version) {
    environment.report << kCommand << " " << KESTOVAR_VERSION << "\n";
    return kLabelled;
  }
  if (parsed.options.sheetChoice.List()) {
    environment.report << SheetListText() << std::flush;
    if (environment.report.good()) return kLabelled;
    Complain(environment.errors, kCommand, "cannot write the list of stocks");
    return kExitFailure;
  }
  try {
    return RunBatch(parsed.options, environment);
  } catch (const BadArguments& bad) {
    Complain(environment.errors, kCommand, bad.line);
    return kExitBadUsage;
  }
}

}  // namespace kestovar
