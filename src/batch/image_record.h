#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/image_job.h"
#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar {

// What the report says of one image of the batch. Texts are UTF-8.
struct ImageRecord {
  std::string image;               // as named on the command line
  std::string volumeLabel;         // empty for a folder or a volume without one
  std::optional<int> filesListed;  // what DIR listed; nullopt when it listed nothing
  int namesPrinted = 0;
  int labels = 0;  // copies included
  std::vector<std::string> namesLeftOff;
  std::string refusal;  // empty when the image was labelled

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
