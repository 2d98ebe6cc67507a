#include "batch/image_labelling.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "archive/diskette_file.h"
#include "batch/image_catalogue.h"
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

// Names the record's image by its file and its member, and adds what the image holds when
// the report asks for it.
void Catalogued(LabelledImage& labelled, const fs::path& image, const std::string& member,
                std::optional<ImageCatalogue> catalogue) {
  labelled.record.path = image.native();
  labelled.record.member = member;
  if (catalogue) labelled.record.catalogue = std::move(*catalogue);
}

// Each diskette of an archive or image file in the archive formats.
std::vector<LabelledImage> LabelHeld(const BatchOptions& options, const JobSettings& settings,
                                     const fs::path& image, const archive::DisketteFile& file) {
  const bool catalogue = options.report.has_value();
  std::optional<std::pair<std::uint64_t, std::string>> digest;
  if (catalogue) digest = FileDigest(image);
  std::vector<LabelledImage> labelled;
  const bool several = file.diskettes.size() > 1;
  for (const archive::HeldDiskette& diskette : file.diskettes) {
    labelled.push_back(LabelDrive(
        options, settings, several ? image.string() + ":" + diskette.member : image.string(), image,
        several ? fs::path(diskette.member) : image, HeldDisketteDrive(diskette.image)));
    std::optional<ImageCatalogue> facts;
    if (catalogue) {
      facts = CatalogueHeldImage(diskette.image);
      facts->container = RecordedKind(file.container);
      if (digest) std::tie(facts->fileSize, facts->fileSha256) = *digest;
    }
    Catalogued(labelled.back(), image, diskette.member, std::move(facts));
  }
  return labelled;
}

}  // namespace

std::vector<LabelledImage> LabelImage(const BatchOptions& options, const JobSettings& settings,
                                      const fs::path& image) {
  const bool catalogue = options.report.has_value();
  std::optional<archive::DisketteFile> file;
  std::error_code error;
  std::vector<LabelledImage> labelled;
  if (fs::is_regular_file(image, error)) {
    try {
      file = archive::ReadDisketteFile(image);
    } catch (const fat::Error& fault) {
      LabelledImage& refused = labelled.emplace_back();
      refused.job.refusal = ImageRefusal(fault);
      refused.record = RecordOf(image.string(), std::nullopt, refused.job, options.copies);
      Catalogued(refused, image, "",
                 catalogue ? std::optional(CatalogueRawImage(image)) : std::nullopt);
      return labelled;
    }
  }
  if (file) return LabelHeld(options, settings, image, *file);
  // Drive A is taken for what its path is as the program takes its drives.
  labelled.push_back(LabelDrive(options, settings, image.string(), image, image, DriveAt(image)));
  std::optional<ImageCatalogue> facts;
  if (catalogue && !fs::is_directory(image, error)) facts = CatalogueRawImage(image);
  Catalogued(labelled.back(), image, "", std::move(facts));
  return labelled;
}

}  // namespace kestovar
