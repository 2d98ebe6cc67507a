#include "batch/batch_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>

#include "batch/batch_options.h"
#include "batch/batch_parameters.h"
#include "batch/batch_report.h"
#include "batch/image_heading.h"
#include "batch/image_job.h"
#include "batch/image_record.h"
#include "batch/image_refusal.h"
#include "batch/label_name.h"
#include "batch/label_output.h"
#include "batch/ordered_pool.h"
#include "batch/report_file.h"
#include "host/command_line/complaint.h"
#include "host/data_folder.h"
#include "host/drives/drive_kinds.h"
#include "host/drives/file_source.h"
#include "host/drives/host_drives.h"
#include "host/machine/host_machine.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

constexpr int kLabelled = 0;
constexpr int kSomeRefused = 1;
constexpr int kBadArguments = 2;
constexpr const char* kCommand = "kestovar-batch";
constexpr const char* kParameterFileName = "INITIAL2";

// A problem of the arguments: one line, and nothing is written.
struct BadArguments {
  std::string line;
};

// Whether the two names are one file, or would be once the first is written.
bool SameFile(const fs::path& one, const fs::path& other) {
  std::error_code error;
  if (fs::equivalent(one, other, error)) return true;
  return fs::absolute(one, error).lexically_normal() ==
         fs::absolute(other, error).lexically_normal();
}

void CheckImages(const std::vector<fs::path>& images, const fs::path& output,
                 const std::optional<fs::path>& report) {
  if (report && SameFile(*report, output)) {
    throw BadArguments{report->string() + ": the report would replace the labels"};
  }
  for (const fs::path& image : images) {
    std::error_code error;
    // Replacing an image with its own labels would lose the diskette.
    if (fs::equivalent(image, output, error)) {
      throw BadArguments{output.string() + ": the output would replace an image of the batch"};
    }
    if (report && fs::equivalent(image, *report, error)) {
      throw BadArguments{report->string() + ": the report would replace an image of the batch"};
    }
    const fs::file_status status = fs::status(image, error);
    if (!fs::exists(status)) throw BadArguments{image.string() + ": no such image or folder"};
    if (!fs::is_directory(status) && !fs::is_regular_file(status) && !fs::is_block_file(status)) {
      throw BadArguments{image.string() + ": not an image, a folder or a block device"};
    }
  }
}

std::unique_ptr<ByteSource> HostFile(const fs::path& path) {
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) throw BadArguments{path.string() + ": " + std::strerror(errno)};
  // A device or a pipe may never end, and a folder has no text to read.
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw BadArguments{path.string() + ": not a parameter file: not a regular file"};
  }
  return FileSource(std::move(file));
}

// The per-user parameter file, found as the program finds it on its drive C.
std::unique_ptr<ByteSource> OwnParameterFile(const BatchEnvironment& environment) {
  if (!environment.dataFolder) {
    throw BadArguments{
        "no folder for the program's data (set XDG_DATA_HOME or HOME), "
        "and no --params FILE"};
  }
  const fs::path& folder = *environment.dataFolder;
  try {
    if (!environment.shippedData.empty()) SeedDataFolder(folder, environment.shippedData);
    return HostDrives({{'C', folder}}, 'C').OpenFile(kParameterFileName);
  } catch (const fs::filesystem_error& problem) {
    throw BadArguments{folder.string() + ": " + problem.code().message()};
  } catch (const HostFailure& failure) {
    throw BadArguments{(folder / kParameterFileName).string() + ": " +
                       std::string(FailureMessage(failure.number))};
  }
}

BatchParameters Parameters(const BatchOptions& options, const BatchEnvironment& environment) {
  std::unique_ptr<ByteSource> file =
      options.params ? HostFile(*options.params) : OwnParameterFile(environment);
  const std::string name = options.params ? options.params->string()
                                          : (*environment.dataFolder / kParameterFileName).string();
  BatchParameters parameters = ReadBatchParameters(std::move(file), name);
  if (!parameters.error.empty()) throw BadArguments{parameters.error};
  return parameters;
}

// The heading of one image's label; nullopt keeps the program's initial label name.
std::optional<Text> Heading(const BatchOptions& options, const fs::path& image,
                            const std::optional<Text>& volumeLabel) {
  if (options.nameSource == NameSource::kFileName) return FileNameHeading(image);
  if (options.nameSource == NameSource::kVolumeLabel && volumeLabel) {
    return LabelNameFrom(*volumeLabel);
  }
  if (options.name) return LabelNameFrom(*options.name);
  return std::nullopt;
}

struct LabelledImage {
  JobOutcome job;
  ImageRecord record;
};

LabelledImage LabelImage(const BatchOptions& options, const JobSettings& settings,
                         const fs::path& image) {
  LabelledImage labelled;
  std::optional<Text> volumeLabel;
  // Drive A is taken for what its path is as the program takes its drives.
  std::unique_ptr<Drive> drive = DriveAt(image);
  if (const std::optional<fat::Error> fault = drive->StartFault()) {
    labelled.job.refusal = ImageRefusal(*fault);
  } else if (std::string problem = FolderRefusal(image); !problem.empty()) {
    labelled.job.refusal = std::move(problem);
  } else {
    volumeLabel = drive->VolumeLabel();
    const std::optional<Text> heading = Heading(options, image, volumeLabel);
    std::map<char, std::unique_ptr<Drive>> drives;
    drives.emplace('A', std::move(drive));
    labelled.job =
        RunImageJob(std::make_unique<HostDrives>(std::move(drives), 'A'), settings, heading);
  }
  labelled.record = RecordOf(image.string(), volumeLabel, labelled.job, options.copies);
  // The record keeps what the report needs of the listing; a waiting result holds no more.
  labelled.job.listed.reset();
  return labelled;
}

int Workers(const BatchOptions& options, const BatchEnvironment& environment) {
  const int wanted = options.jobs > 0 ? options.jobs : std::max(environment.cores, 1);
  return std::min(wanted, static_cast<int>(options.images.size()));
}

// Whether path names the file the descriptor writes to (-o /dev/stdout, a pipe to a print
// queue).
bool IsFileOf(const fs::path& path, int descriptor) {
  struct stat named {};
  struct stat open {};
  return descriptor >= 0 && ::stat(path.c_str(), &named) == 0 && ::fstat(descriptor, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

int RunBatch(const BatchOptions& options, const BatchEnvironment& environment) {
  CheckImages(options.images, options.output, options.report);
  // When the labels go where the summary would, the summary must not end up on the labels.
  std::ostream& summary = IsFileOf(options.output, environment.reportDescriptor)
                              ? environment.errors
                              : environment.report;
  const BatchParameters parameters = Parameters(options, environment);
  JobSettings settings{.parameters = parameters.parameters,
                       .codes = parameters.codes,
                       // One date for the whole batch, even one that runs past midnight.
                       .date = HostMachine({}, options.date).Today(),
                       .includeDate = options.includeDate};
  const LabelDrawing drawing{.outline = options.outline,
                             .look = options.look.value_or(drawing::Look::kFont),
                             .firstPlace = options.firstPlace,
                             .offset = options.offset};
  OpenedOutput opened = OpenLabelOutput(options.output, options.sheet,
                                        parameters.parameters.PrinterTypeParam[0] - '0', drawing);
  if (!opened.output) throw BadArguments{opened.error};
  std::unique_ptr<ReportFile> reportFile;
  if (options.report) {
    std::string problem;
    std::tie(reportFile, problem) = ReportFile::Open(*options.report);
    if (!reportFile) throw BadArguments{problem};
  }

  const int images = static_cast<int>(options.images.size());
  BatchReport report(environment.progress, images, environment.progressColumns);
  std::string outputFailure;
  std::string reportFailure;
  const auto addRecord = [&](const ImageRecord& record) {
    if (!reportFile || !reportFailure.empty()) return;
    try {
      reportFile->Add(record);
    } catch (const HostFailure& failure) {
      reportFailure = FailureMessage(failure.number);
    }
  };
  const int workers = Workers(options, environment);
  report.Working(0, options.images[0].string());
  RunInOrder<LabelledImage>(
      images, workers, 2 * workers,
      [&](int index) { return LabelImage(options, settings, options.images[index]); },
      [&](int index, LabelledImage& labelled) {
        const JobOutcome& job = labelled.job;
        const std::string name = options.images[index].string();
        if (job.refusal.empty()) {
          report.Labelled(name, labelled.record.labels, !labelled.record.namesLeftOff.empty());
          for (int copy = 0; copy < options.copies && outputFailure.empty(); ++copy) {
            try {
              opened.output->Add(job.stream);
            } catch (const OutputFailure& failure) {
              outputFailure = failure.message;
            }
          }
        } else {
          report.Refused(name, job.refusal);
        }
        addRecord(labelled.record);
        if (index + 1 < images) report.Working(index + 1, options.images[index + 1].string());
      });
  if (outputFailure.empty() && report.labelCount() > 0) {
    try {
      opened.output->Finish();
    } catch (const OutputFailure& failure) {
      outputFailure = failure.message;
    }
  }
  opened.output.reset();
  // A report of labels that were not written would tell of what is not there: the earlier
  // one stays.
  if (reportFile && outputFailure.empty() && reportFailure.empty()) {
    try {
      reportFile->Finish();
    } catch (const HostFailure& failure) {
      reportFailure = FailureMessage(failure.number);
    }
  }
  reportFile.reset();
  report.Summarise(summary, options.report.has_value() && reportFailure.empty());
  if (!outputFailure.empty()) {
    Complain(environment.errors, kCommand, options.output.string() + ": " + outputFailure);
    return kSomeRefused;
  }
  if (!reportFailure.empty()) {
    Complain(environment.errors, kCommand, options.report->string() + ": " + reportFailure);
    return kSomeRefused;
  }
  if (report.labelCount() == 0) {
    summary << "no label was made: " << options.output.string() << " not written\n";
  }
  return report.refusedCount() == 0 ? kLabelled : kSomeRefused;
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& arguments,
                    const BatchEnvironment& environment) {
  const ParsedBatchOptions parsed = ParseBatchOptions(arguments);
  if (!parsed.error.empty()) {
    Complain(environment.errors, kCommand, parsed.error + " (see " + kCommand + " --help)");
    return kBadArguments;
  }
  if (parsed.options.help) {
    environment.report << BatchHelpText();
    return kLabelled;
  }
  if (parsed.options.version) {
    environment.report << kCommand << " " << KESTOVAR_VERSION << "\n";
    return kLabelled;
  }
  try {
    return RunBatch(parsed.options, environment);
  } catch (const BadArguments& bad) {
    Complain(environment.errors, kCommand, bad.line);
    return kBadArguments;
  }
}

}  // namespace kestovar
