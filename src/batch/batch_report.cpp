#include "batch/batch_report.h"

#include <algorithm>

#include "host/command_line/complaint.h"
#include "host/command_line/open_line.h"

namespace kestovar {
namespace {

// Without a report, the summary names this many of the images with names left off.
constexpr int kImagesNamed = 3;

// Back to the line's start and clear it, so that the next line overwrites it.
constexpr const char* kOverwrite = "\r\x1b[K";

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

int ColumnsOf(const std::string& utf8) {
  int columns = 0;
  for (const char byte : utf8) columns += StartsCharacter(byte);
  return columns;
}

// The first `columns` characters.
std::string Head(const std::string& utf8, int columns) {
  std::size_t end = 0;
  for (int taken = 0; end < utf8.size(); ++end) {
    if (StartsCharacter(utf8[end]) && taken++ == columns) break;
  }
  return utf8.substr(0, end);
}

// The name cut at its start to fit, where its end tells most: the file's own name.
std::string Fitted(const std::string& name, int columns) {
  const int extra = ColumnsOf(name) - columns;
  if (extra <= 0) return name;
  const std::string ellipsis = "...";
  std::size_t start = 0;
  for (int dropped = 0; start < name.size(); ++start) {
    if (StartsCharacter(name[start]) && dropped++ == extra + static_cast<int>(ellipsis.size())) {
      break;
    }
  }
  return start < name.size() ? ellipsis + name.substr(start) : "";
}

}  // namespace

std::string CountOf(int count, const std::string& singular) {
  return std::to_string(count) + " " + singular + (count == 1 ? "" : "s");
}

void BatchReport::Working(int index, const std::string& image) {
  if (progress_ == nullptr) return;
  // A line that filled the last column would wrap, and the next overwrite would leave its
  // first row standing.
  const int room = columns_ - 1;
  const std::string head =
      "image " + std::to_string(index + 1) + " of " + std::to_string(images_) + ": ";
  const std::string line = head + Fitted(Shown(image), room - ColumnsOf(head));
  *progress_ << kOverwrite << Head(line, room) << std::flush;
  if (descriptor_ >= 0) SetOpenLine(descriptor_);
}

void BatchReport::Labelled(const std::string& image, int labels, bool namesLeftOff) {
  labels_ += labels;
  if (labels > 0) ++imagesLabelled_;
  if (namesLeftOff) namesLeftOff_.push_back(image);
}

void BatchReport::Refused(const std::string& image, const std::string& reason) {
  refusals_.push_back(Shown(image + ": " + reason));
}

void BatchReport::Summarise(std::ostream& report, bool withReport) {
  if (progress_ != nullptr) *progress_ << kOverwrite << std::flush;
  SetOpenLine(-1);
  if (stopped_) report << imagesLabelled_ << " of ";
  report << CountOf(images_, "image") << ", " << CountOf(labels_, "label") << ", "
         << refusals_.size() << " refused";
  if (skipped_ > 0) report << ", " << skipped_ << " skipped as listed";
  report << "\n";
  if (!namesLeftOff_.empty()) {
    const int count = static_cast<int>(namesLeftOff_.size());
    report << count << (count == 1 ? " image" : " images") << " with names left off: ";
    if (withReport) {
      report << "see the report";
    } else {
      const int named = std::min(count, kImagesNamed);
      for (int i = 0; i < named; ++i) report << (i == 0 ? "" : ", ") << Shown(namesLeftOff_[i]);
      if (count > named) report << " and " << count - named << " more";
    }
    report << "\n";
  }
  for (const std::string& refusal : refusals_) report << "refused " << refusal << "\n";
  report << std::flush;
}

}  // namespace kestovar
