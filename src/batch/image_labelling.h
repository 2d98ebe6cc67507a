#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "batch/batch_options.h"
#include "batch/image_job.h"
#include "batch/image_record.h"
#include "drawing/stream_read_ahead.h"

namespace kestovar {

struct LabelledImage {
  JobOutcome job;
  ImageRecord record;
  std::unique_ptr<drawing::StreamReadAhead> ahead;  // what the output read of the stream
};

// The label jobs of one path: one for a folder, a device or an image file, one for each image
// in an archive, named ARCHIVE:MEMBER when there are several.
std::vector<LabelledImage> LabelImage(const BatchOptions& options, const JobSettings& settings,
                                      const std::filesystem::path& image);

}  // namespace kestovar
