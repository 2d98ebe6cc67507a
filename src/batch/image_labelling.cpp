#include "batch/image_labelling.h"

#include <map>
#include <optional>
#include <string>

#include "archive/diskette_file.h"
#include "batch/image_heading.h"
#include "batch/image_refusal.h"
#include "batch/label_name.h"
#include "host/drives/archived_drive.h"
#include "host/drives/drive_kinds.h"
#include "host/drives/host_drives.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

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

}  // namespace kestovar
