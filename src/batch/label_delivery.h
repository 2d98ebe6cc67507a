#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_report.h"
#include "batch/image_labelling.h"
#include "batch/label_output.h"
#include "drawing/sheet_layout.h"

namespace kestovar {

// What the labelling of every image is given besides the images.
struct Labelling {
  std::function<std::vector<LabelledImage>(const std::filesystem::path&)> label;
  int copies = 1;
  LabelOutput& output;
  BatchReport& report;
  std::function<void(const ImageRecord&)> addRecord;
  // The sheet the labels are drawn on, and the place the first is put in; nullopt in a printer
  // stream.
  std::optional<drawing::SheetLayout> sheet;
  int firstPlace = 1;
};

// The output's first failure, which stops the batch.
struct OutputStopped {
  std::string message;
  int image = -1;  // the index of the image whose labels could not be written; -1: at the end
};

// Labels the images on `workers` threads into the output in their order, and completes it;
// the first failure of the output stops it there.
std::optional<OutputStopped> LabelAll(const std::vector<std::string>& images, int workers,
                                      const Labelling& labelling);

// The batch's last line when its output failed: what failed, and what the output holds.
std::string StopLine(const OutputStopped& stop, int images, int reached, bool inPlace, bool existed,
                     const std::filesystem::path& output);

}  // namespace kestovar
