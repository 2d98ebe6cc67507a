#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/image_catalogue.h"
#include "batch/image_job.h"
#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar {

// Where one label stands in the output: on a sheet, its page and its place counted row by row
// from 1; on a strip or in a printer stream, page 0 and its place in the run from 1.
struct LabelPlace {
  int page = 0;
  int place = 0;
  bool operator==(const LabelPlace&) const = default;
};

// What the report says of one image of the batch. Texts are UTF-8, but for path and member.
struct ImageRecord {
  std::string image;        // as named on the command line, ARCHIVE:MEMBER for one of several
  std::string path;         // the file given, byte for byte
  std::string member;       // its name in the archive, byte for byte; empty for no archive's
  std::string volumeLabel;  // as DIR tells it: empty for a folder or a volume without one
  std::optional<int> filesListed;  // what DIR listed; nullopt when it listed nothing
  int namesPrinted = 0;
  int labels = 0;  // copies included
  std::vector<std::string> namesOnLabels;
  std::vector<std::string> namesLeftOff;
  std::string heading;      // the label name printed
  std::string datePrinted;  // empty when the labels carry none
  std::vector<LabelPlace> places;
  ImageCatalogue catalogue;
  std::string labelPicture;  // the labels as inline SVG, for a report that shows them
  std::string refusal;       // empty when the image was labelled

  bool operator==(const ImageRecord&) const = default;
};

// The listed names that no label holds, as DIR shows them ("NAME.EXT"). The labels hold a run
// of the listing in its order: the names before it scrolled off the screen before the
// capture, the names after it are past what the labels hold.
std::vector<Text> NamesLeftOff(const std::vector<DirectoryEntry>& listed,
                               const std::vector<Text>& printed);

ImageRecord RecordOf(const std::string& image, const std::optional<Text>& volumeLabel,
                     const JobOutcome& job, int copies);

}  // namespace kestovar
