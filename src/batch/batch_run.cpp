#include "batch/batch_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "archive/diskette_file.h"
#include "batch/batch_options.h"
#include "batch/batch_parameters.h"
#include "batch/batch_report.h"
#include "batch/image_heading.h"
#include "batch/image_job.h"
#include "batch/image_list.h"
#include "batch/image_record.h"
#include "batch/image_refusal.h"
#include "batch/label_name.h"
#include "batch/label_output.h"
#include "batch/ordered_pool.h"
#include "batch/output_target.h"
#include "batch/report_file.h"
#include "drawing/stream_read_ahead.h"
#include "host/command_line/complaint.h"
#include "host/data_folder.h"
#include "host/drives/archived_drive.h"
#include "host/drives/drive_kinds.h"
#include "host/drives/file_source.h"
#include "host/drives/host_drives.h"
#include "host/machine/host_machine.h"
#include "platform/failure.h"
#include "ui/numeric_value.h"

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

bool SameStatus(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void CheckImages(const std::vector<fs::path>& images, const fs::path& output,
                 const std::optional<fs::path>& report) {
  if (report && SameFile(*report, output)) {
    throw BadArguments{report->string() + ": the report would replace the labels"};
  }
  // The output's file: a descriptor's (-o -) as well as a name's.
  const std::optional<struct stat> written = OutputStatus(output);
  for (const fs::path& image : images) {
    std::error_code error;
    struct stat status {};
    if (::stat(image.c_str(), &status) != 0) {
      throw BadArguments{image.string() + ": no such image or folder"};
    }
    // Replacing an image with its own labels, or adding them to it, would lose the diskette.
    if (written && SameStatus(status, *written)) {
      throw BadArguments{output.string() + ": the output would replace an image of the batch"};
    }
    if (report && fs::equivalent(image, *report, error)) {
      throw BadArguments{report->string() + ": the report would replace an image of the batch"};
    }
    if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode)) {
      throw BadArguments{image.string() + ": not an image, a folder or a block device"};
    }
  }
}

// The names of the --files-from list after the images given.
std::vector<fs::path> AllImages(const BatchOptions& options, const BatchEnvironment& environment) {
  std::vector<fs::path> images = options.images;
  if (!options.filesFrom) return images;
  const fs::path& name = *options.filesFrom;
  std::ifstream file;
  std::istream* list = environment.input;
  if (name != "-") {
    file.open(name, std::ios::binary);
    if (!file) throw BadArguments{"--files-from " + name.string() + ": " + std::strerror(errno)};
    list = &file;
  }
  if (list == nullptr) throw BadArguments{"--files-from -: no standard input"};
  const std::vector<fs::path> listed = ReadImageList(*list, options.nullSeparated);
  if (list->bad()) {
    throw BadArguments{"--files-from " + name.string() + ": " + std::strerror(errno)};
  }
  // No file name holds NUL: such a list came from find -print0, and each name would be cut
  // at its first NUL, the images after it passed over unsaid.
  if (!options.nullSeparated && std::ranges::any_of(listed, [](const fs::path& listedName) {
        return listedName.native().find('\0') != std::string::npos;
      })) {
    throw BadArguments{"--files-from " + name.string() +
                       ": the names end in NUL; give --null for such a list"};
  }
  images.insert(images.end(), listed.begin(), listed.end());
  if (images.empty()) throw BadArguments{"--files-from " + name.string() + ": names no image"};
  return images;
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
  if (!environment.shippedData.empty()) {
    const std::string problem = SeedDataFolderProblem(folder, environment.shippedData);
    if (!problem.empty()) throw BadArguments{problem};
  }
  try {
    return HostDrives({{'C', folder}}, 'C').OpenFile(kParameterFileName);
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

// The heading of one image's label; nullopt keeps the program's initial label name. named:
// the file, or the image's name in its archive.
std::optional<Text> Heading(const BatchOptions& options, const fs::path& named,
                            const std::optional<Text>& volumeLabel) {
  if (options.nameSource == NameSource::kFileName) return FileNameHeading(named);
  if (options.nameSource == NameSource::kVolumeLabel && volumeLabel) {
    return VolumeLabelHeading(*volumeLabel);
  }
  if (options.name) return LabelNameFrom(*options.name);
  return std::nullopt;
}

struct LabelledImage {
  JobOutcome job;
  ImageRecord record;
  std::unique_ptr<drawing::StreamReadAhead> ahead;  // what the output read of the stream
};

// One diskette's label job. name: as the report names it; image: the path given; named: the
// file or the archive's member its heading is taken from.
LabelledImage LabelDrive(const BatchOptions& options, const JobSettings& settings,
                         const std::string& name, const fs::path& image, const fs::path& named,
                         std::unique_ptr<Drive> drive) {
  LabelledImage labelled;
  std::optional<Text> volumeLabel;
  if (const std::optional<fat::Error> fault = drive->StartFault()) {
    labelled.job.refusal = ImageRefusal(*fault);
  } else if (std::string problem = FolderRefusal(image); !problem.empty()) {
    labelled.job.refusal = std::move(problem);
  } else {
    volumeLabel = drive->VolumeLabel();
    const std::optional<Text> heading = Heading(options, named, volumeLabel);
    std::map<char, std::unique_ptr<Drive>> drives;
    drives.emplace('A', std::move(drive));
    labelled.job =
        RunImageJob(std::make_unique<HostDrives>(std::move(drives), 'A'), settings, heading);
  }
  labelled.record = RecordOf(name, volumeLabel, labelled.job, options.copies);
  // The record keeps what the report needs of the listing; a waiting result holds no more.
  labelled.job.listed.reset();
  return labelled;
}

// The label jobs of one path: one for a folder, a device or an image file, one for each image
// in an archive, named ARCHIVE:MEMBER when there are several.
std::vector<LabelledImage> LabelImage(const BatchOptions& options, const JobSettings& settings,
                                      const fs::path& image) {
  std::optional<archive::DisketteFile> file;
  std::error_code error;
  if (fs::is_regular_file(image, error)) {
    try {
      file = archive::ReadDisketteFile(image);
    } catch (const fat::Error& fault) {
      LabelledImage refused;
      refused.job.refusal = ImageRefusal(fault);
      refused.record = RecordOf(image.string(), std::nullopt, refused.job, options.copies);
      std::vector<LabelledImage> one;
      one.push_back(std::move(refused));
      return one;
    }
  }
  std::vector<LabelledImage> labelled;
  if (!file) {
    // Drive A is taken for what its path is as the program takes its drives.
    labelled.push_back(LabelDrive(options, settings, image.string(), image, image, DriveAt(image)));
    return labelled;
  }
  const bool several = file->diskettes.size() > 1;
  for (const archive::HeldDiskette& diskette : file->diskettes) {
    labelled.push_back(LabelDrive(
        options, settings, several ? image.string() + ":" + diskette.member : image.string(), image,
        several ? fs::path(diskette.member) : image, HeldDisketteDrive(diskette.image)));
  }
  return labelled;
}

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

// Thrown by the delivery of the labels to stop the batch at the output's first failure.
struct OutputStopped {
  std::string message;
  int image = -1;  // the index of the image whose labels could not be written; -1: at the end
};

// The batch's last line when its output failed: what failed, and what the output holds.
std::string StopLine(const OutputStopped& stop, int images, int reached, bool inPlace, bool existed,
                     const fs::path& output) {
  std::string line = stop.message + "; ";
  if (stop.image >= 0) {
    line += "stopped at image " + std::to_string(stop.image + 1) + " of " + std::to_string(images) +
            ", ";
  }
  if (inPlace) return line + CountOf(reached, "label") + " written";
  // A PDF sent to a descriptor may have been cut short there.
  if (DescriptorNamed(output)) return line + "no whole PDF written";
  return line + "no label written, " + output.string() +
         (existed ? " kept as it was" : " not made");
}

// What the labelling of every image is given besides the images.
struct Labelling {
  std::function<std::vector<LabelledImage>(const fs::path&)> label;
  int copies = 1;
  LabelOutput& output;
  BatchReport& report;
  std::function<void(const ImageRecord&)> addRecord;
};

// Labels the images into the output in their order, and completes it; the first failure of
// the output stops it there.
std::optional<OutputStopped> LabelAll(const std::vector<fs::path>& images, int workers,
                                      const Labelling& labelling) {
  const int count = static_cast<int>(images.size());
  BatchReport& report = labelling.report;
  try {
    report.Working(0, images[0].string());
    RunInOrder<std::vector<LabelledImage>>(
        count, workers, 2 * workers,
        [&](int index) {
          std::vector<LabelledImage> diskettes = labelling.label(images[index]);
          // Read here, side by side, rather than one after another where the output takes
          // them; with one job there is no side to read on.
          if (workers > 1) {
            for (LabelledImage& labelled : diskettes) {
              if (labelled.job.refusal.empty()) {
                labelled.ahead = labelling.output.ReadAhead(labelled.job.stream);
              }
            }
          }
          return diskettes;
        },
        [&](int index, std::vector<LabelledImage>& diskettes) {
          report.AddImages(static_cast<int>(diskettes.size()) - 1);
          for (const LabelledImage& labelled : diskettes) {
            const JobOutcome& job = labelled.job;
            const std::string& name = labelled.record.image;
            if (job.refusal.empty()) {
              const bool namesLeftOff = !labelled.record.namesLeftOff.empty();
              for (int copy = 0; copy < labelling.copies; ++copy) {
                try {
                  // What was read ahead is used up by the first copy.
                  labelling.output.AddReadAhead(job.stream,
                                                copy == 0 ? labelled.ahead.get() : nullptr);
                } catch (const OutputFailure& failure) {
                  // The copies written before count; this one and the rest do not.
                  report.Labelled(name, job.labels * copy, namesLeftOff && copy > 0);
                  throw OutputStopped{failure.message, index};
                }
              }
              report.Labelled(name, job.labels * labelling.copies, namesLeftOff);
            } else {
              report.Refused(name, job.refusal);
            }
            labelling.addRecord(labelled.record);
          }
          if (index + 1 < count) report.Working(index + 1, images[index + 1].string());
        });
    if (report.labelCount() > 0) labelling.output.Finish();
  } catch (const OutputStopped& stop) {
    return stop;
  } catch (const OutputFailure& failure) {
    return OutputStopped{failure.message};
  }
  return std::nullopt;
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

int RunBatch(const BatchOptions& options, const BatchEnvironment& environment) {
  const std::vector<fs::path> images = AllImages(options, environment);
  CheckImages(images, options.output, options.report);
  // Before the data folder is made: a refused output leaves everything as it was.
  if (std::string refusal = OutputRefusal(options.output); !refusal.empty()) {
    throw BadArguments{std::move(refusal)};
  }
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
  // The labels stand where the tab puts the print; the pages are drawn on as many threads as
  // the label jobs run on.
  const LabelDrawing drawing{.outline = options.outline,
                             .look = options.look.value_or(drawing::Look::kFont),
                             .firstPlace = options.firstPlace,
                             .tab = NumericValue(parameters.parameters.TabParam),
                             .threads = options.jobs,
                             .offset = options.offset};
  const bool existed = OutputStatus(options.output).has_value();
  OpenedOutput opened = OpenLabelOutput(options.output, options.format, options.sheet,
                                        parameters.parameters.PrinterTypeParam[0] - '0', drawing);
  if (!opened.output) throw BadArguments{opened.error};
  const bool inPlace = opened.output->InPlace();
  std::unique_ptr<ReportFile> reportFile;
  if (options.report) {
    std::string problem;
    std::tie(reportFile, problem) = ReportFile::Open(*options.report);
    if (!reportFile) throw BadArguments{problem};
  }

  const int count = static_cast<int>(images.size());
  BatchReport report(environment.progress, count, environment.progressColumns,
                     environment.progressDescriptor);
  std::string reportFailure;
  const auto addRecord = [&](const ImageRecord& record) {
    if (!reportFile || !reportFailure.empty()) return;
    try {
      reportFile->Add(record);
    } catch (const HostFailure&) {
      reportFailure = reportFile->Failure();
    }
  };
  const std::optional<OutputStopped> stopped = LabelAll(
      images, Workers(options, environment, count),
      {.label = [&](const fs::path& image) { return LabelImage(options, settings, image); },
       .copies = options.copies,
       .output = *opened.output,
       .report = report,
       .addRecord = addRecord});
  const int outside = opened.output->CharactersOutside();
  opened.output.reset();
  // A report of labels that were not written would tell of what is not there: the earlier
  // one stays.
  if (reportFile && !stopped && reportFailure.empty()) {
    try {
      reportFile->Finish();
    } catch (const HostFailure&) {
      reportFailure = reportFile->Failure();
    }
  }
  reportFile.reset();
  if (stopped) {
    // The summary counts the labels the output holds, and no other.
    const int reached = inPlace ? report.labelCount() : 0;
    report.Reached(reached);
    report.Summarise(summary, false);
    SummaryWritten(summary, environment);
    Complain(environment.errors, kCommand,
             StopLine(*stopped, count, reached, inPlace, existed, options.output));
    return kSomeRefused;
  }
  report.Summarise(summary, options.report.has_value() && reportFailure.empty());
  if (outside > 0) {
    Complain(environment.errors, kCommand,
             "warning: " + std::to_string(outside) +
                 (outside == 1 ? " character reaches past the edge of its label and is"
                               : " characters reach past the edge of their label and are") +
                 " cut there");
  }
  if (!reportFailure.empty()) {
    SummaryWritten(summary, environment);
    Complain(environment.errors, kCommand, options.report->string() + ": " + reportFailure);
    return kSomeRefused;
  }
  if (report.labelCount() == 0) {
    summary << "no label was made: " << Shown(options.output.string()) << " not written\n";
  }
  if (!SummaryWritten(summary, environment)) return kSomeRefused;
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
