#include "batch/batch_report.h"

namespace kestovar {
namespace {

// Back to the line's start and clear it, so that the next line overwrites it.
constexpr const char* kOverwrite = "\r\x1b[K";

}  // namespace

std::string CountOf(int count, const std::string& singular) {
  return std::to_string(count) + " " + singular + (count == 1 ? "" : "s");
}

void BatchReport::ShowProgress(int index, const std::string& image, const std::string& what) {
  if (progress_ == nullptr) return;
  *progress_ << kOverwrite << "image " << index + 1 << " of " << images_ << ": " << image << ": "
             << what << std::flush;
}

void BatchReport::Labelled(int index, const std::string& image, int labels) {
  labels_ += labels;
  ShowProgress(index, image, CountOf(labels, "label"));
}

void BatchReport::Refused(int index, const std::string& image, const std::string& reason) {
  refusals_.push_back(image + ": " + reason);
  ShowProgress(index, image, "refused");
}

void BatchReport::Summarise(std::ostream& report) {
  if (progress_ != nullptr) *progress_ << kOverwrite << std::flush;
  report << CountOf(images_, "image") << ", " << CountOf(labels_, "label") << ", "
         << refusals_.size() << " refused\n";
  for (const std::string& refusal : refusals_) report << "refused " << refusal << "\n";
  report << std::flush;
}

}  // namespace kestovar
