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

LabelledImage RefusedImage(const BatchOptions& options, const std::string& name,
                           std::string refusal) {
  LabelledImage refused;
  refused.job.refusal = std::move(refusal);
  refused.record = RecordOf(name, std::nullopt, refused.job, options.copies);
  return refused;
}

// The label jobs of an archive's diskettes, each run as the diskette is read and dropped before
// the next is read. Only the first is held, until the second shows whether there are several.
class ArchiveLabelling {
 public:
  ArchiveLabelling(const BatchOptions& options, const JobSettings& settings, const fs::path& image)
      : options_(options), settings_(settings), image_(image) {}

  void Take(archive::HeldDiskette diskette) {
    if (!several_ && !first_) {
      first_ = std::move(diskette);
      return;
    }
    if (!several_) {
      several_ = true;
      Label(*first_);
      first_.reset();
    }
    Label(diskette);
  }

  // What came before the damage is labelled; the damage is the archive's.
  std::vector<LabelledImage> Damaged(const fat::Error& fault) {
    several_ = several_ || first_.has_value();
    if (first_) Label(*first_);
    labelled_.push_back(RefusedImage(options_, image_.string(), ImageRefusal(fault)));
    return std::move(labelled_);
  }

  std::vector<LabelledImage> Done() {
    if (first_) Label(*first_);
    return std::move(labelled_);
  }

 private:
  void Label(const archive::HeldDiskette& diskette) {
    const std::string name = several_ ? image_.string() + ":" + diskette.member : image_.string();
    if (!diskette.image) {
      labelled_.push_back(RefusedImage(options_, name, diskette.refusal));
      return;
    }
    labelled_.push_back(LabelDrive(options_, settings_, name, image_,
                                   several_ ? fs::path(diskette.member) : image_,
                                   HeldDisketteDrive(diskette.image)));
  }

  const BatchOptions& options_;
  const JobSettings& settings_;
  const fs::path& image_;
  std::optional<archive::HeldDiskette> first_;
  bool several_ = false;
  std::vector<LabelledImage> labelled_;
};

}  // namespace

std::vector<LabelledImage> LabelImage(const BatchOptions& options, const JobSettings& settings,
                                      const fs::path& image) {
  std::error_code error;
  if (fs::is_regular_file(image, error)) {
    ArchiveLabelling archive(options, settings, image);
    try {
      if (archive::ReadEachDiskette(image, [&](archive::HeldDiskette diskette) {
            archive.Take(std::move(diskette));
            return true;
          })) {
        return archive.Done();
      }
    } catch (const fat::Error& fault) {
      return archive.Damaged(fault);
    }
  }
  // Drive A is taken for what its path is as the program takes its drives.
  std::vector<LabelledImage> labelled;
  labelled.push_back(LabelDrive(options, settings, image.string(), image, image, DriveAt(image)));
  return labelled;
}

}  // namespace kestovar
