#include "batch/image_labelling.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "archive/diskette_file.h"
#include "batch/image_catalogue.h"
#include "batch/image_heading.h"
#include "batch/image_refusal.h"
#include "batch/image_search.h"
#include "batch/label_name.h"
#include "host/drives/archived_drive.h"
#include "host/drives/drive_kinds.h"
#include "host/drives/host_drives.h"
#include "ui/numeric_value.h"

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

// The labels drawn into the record, for a page that shows them.
void Pictured(LabelledImage& labelled, const JobSettings& settings,
              const ImageCataloguing& cataloguing) {
  if (!cataloguing.pictures || !labelled.job.refusal.empty()) return;
  labelled.record.labelPicture =
      LabelSvg(labelled.job.stream, settings.parameters.PrinterTypeParam[0] - '0',
               NumericValue(settings.parameters.TabParam));
}

LabelledImage Refused(const BatchOptions& options, const fs::path& image, std::string reason,
                      std::optional<ImageCatalogue> catalogue = std::nullopt) {
  LabelledImage refused;
  refused.job.refusal = std::move(reason);
  refused.record = RecordOf(image.string(), std::nullopt, refused.job, options.copies);
  Catalogued(refused, image, "", std::move(catalogue));
  return refused;
}

// Whether an earlier report lists the diskette of these sectors.
bool Listed(const ImageCataloguing& cataloguing, const ImageCatalogue& catalogue) {
  return cataloguing.listed != nullptr && !catalogue.sectorsSha256.empty() &&
         cataloguing.listed->contains(catalogue.sectorsSha256);
}

// The label jobs of the diskettes of an archive or image file in the archive formats, each run
// as the diskette is read and dropped before the next is read. Only the first is held, until
// the second shows whether there are several.
class HeldLabelling {
 public:
  HeldLabelling(const BatchOptions& options, const JobSettings& settings,
                const ImageCataloguing& cataloguing, const fs::path& image)
      : options_(options), settings_(settings), cataloguing_(cataloguing), image_(image) {
    if (cataloguing.Wanted()) digest_ = FileDigest(image);
  }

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
    labelled_.push_back(
        Refused(options_, image_, ImageRefusal(fault),
                cataloguing_.records ? std::optional(CatalogueRawImage(image_)) : std::nullopt));
    return std::move(labelled_);
  }

  std::vector<LabelledImage> Done() {
    if (first_) Label(*first_);
    return std::move(labelled_);
  }

 private:
  void Label(const archive::HeldDiskette& diskette) {
    const std::string name = several_ ? image_.string() + ":" + diskette.member : image_.string();
    std::optional<ImageCatalogue> facts;
    if (cataloguing_.Wanted() && diskette.image) {
      facts = CatalogueHeldImage(diskette.image);
      facts->container = RecordedKind(diskette.container);
      if (digest_) std::tie(facts->fileSize, facts->fileSha256) = *digest_;
      if (Listed(cataloguing_, *facts)) {
        labelled_.emplace_back().skipped = true;
        return;
      }
    }
    if (diskette.image) {
      labelled_.push_back(LabelDrive(options_, settings_, name, image_,
                                     several_ ? fs::path(diskette.member) : image_,
                                     HeldDisketteDrive(diskette.image)));
      Pictured(labelled_.back(), settings_, cataloguing_);
    } else {
      LabelledImage refused;
      refused.job.refusal = diskette.refusal;
      refused.record = RecordOf(name, std::nullopt, refused.job, options_.copies);
      labelled_.push_back(std::move(refused));
    }
    Catalogued(labelled_.back(), image_, diskette.member,
               cataloguing_.records ? std::move(facts) : std::nullopt);
  }

  const BatchOptions& options_;
  const JobSettings& settings_;
  const ImageCataloguing& cataloguing_;
  const fs::path& image_;
  std::optional<std::pair<std::uint64_t, std::string>> digest_;
  std::optional<archive::HeldDiskette> first_;
  bool several_ = false;
  std::vector<LabelledImage> labelled_;
};

// Why a folder given is no drive A in a batch: with --recursive, it held no image to label;
// without, it holds images, which were meant rather than a folder drive of them.
std::string WalkRefusal(const BatchOptions& options, const fs::path& folder) {
  if (options.recursive) return "no diskette image in the folder or below it";
  if (HoldsImageFiles(folder)) return "a folder of diskette images: give --recursive to label them";
  return "";
}

}  // namespace

std::vector<LabelledImage> LabelImage(const BatchOptions& options, const JobSettings& settings,
                                      const fs::path& image, const ImageCataloguing& cataloguing) {
  std::vector<LabelledImage> labelled;
  std::error_code error;
  const fs::file_status status = fs::status(image, error);
  if (!fs::exists(status)) {
    labelled.push_back(Refused(options, image, "no such image or folder"));
    return labelled;
  }
  if (fs::is_directory(status)) {
    if (std::string refusal = WalkRefusal(options, image); !refusal.empty()) {
      labelled.push_back(Refused(options, image, std::move(refusal)));
      return labelled;
    }
  }
  if (fs::is_regular_file(status)) {
    HeldLabelling held(options, settings, cataloguing, image);
    try {
      if (archive::ReadEachDiskette(image, [&](archive::HeldDiskette diskette) {
            held.Take(std::move(diskette));
            return true;
          })) {
        return held.Done();
      }
    } catch (const fat::Error& fault) {
      return held.Damaged(fault);
    }
  }
  std::optional<ImageCatalogue> facts;
  if (cataloguing.Wanted() && !fs::is_directory(status)) {
    facts = CatalogueRawImage(image);
    if (Listed(cataloguing, *facts)) {
      labelled.emplace_back().skipped = true;
      return labelled;
    }
  }
  // Drive A is taken for what its path is as the program takes its drives.
  labelled.push_back(LabelDrive(options, settings, image.string(), image, image, DriveAt(image)));
  Pictured(labelled.back(), settings, cataloguing);
  Catalogued(labelled.back(), image, "", cataloguing.records ? std::move(facts) : std::nullopt);
  return labelled;
}

}  // namespace kestovar
