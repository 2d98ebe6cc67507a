#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "batch/batch_options.h"
#include "batch/image_job.h"
#include "batch/image_record.h"
#include "batch/label_svg.h"
#include "drawing/stream_read_ahead.h"

namespace kestovar {

struct LabelledImage {
  bool skipped = false;  // an earlier report lists it: nothing is made of it
  JobOutcome job;
  ImageRecord record;
  std::unique_ptr<drawing::StreamReadAhead> ahead;  // what the output read of the stream
};

// What the batch wants of each image besides its labels.
struct ImageCataloguing {
  bool records = false;   // the report's records: checksums, volume, files
  bool pictures = false;  // the labels drawn in the record, for a page of them
  // The sectors' SHA-256 of the images an earlier report lists, which are passed over; null
  // for none.
  const std::unordered_set<std::string>* listed = nullptr;
  bool Wanted() const { return records || listed != nullptr; }
};

// The label jobs of one path: one for a folder, a device or an image file, one for each image
// in an archive (a refused member's record among them), named ARCHIVE:MEMBER when there are
// several. An archive's diskettes are labelled one at a time as they are read. A path with
// nothing there, and a folder that is no drive to label in a batch, are refused.
std::vector<LabelledImage> LabelImage(const BatchOptions& options, const JobSettings& settings,
                                      const std::filesystem::path& image,
                                      const ImageCataloguing& cataloguing);

}  // namespace kestovar
