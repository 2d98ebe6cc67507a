#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kestovar {

// The progress line while the batch runs and the summary at its end.
class BatchReport {
 public:
  // progress: the terminal, or null when there is none to show a line on; columns: its width;
  // descriptor: the terminal's, for a signal to end the line on, or -1.
  BatchReport(std::ostream* progress, int images, int columns, int descriptor = -1)
      : progress_(progress), images_(images), columns_(columns), descriptor_(descriptor) {}

  // An archive turned out to hold more diskettes than the one its name counted for.
  void AddImages(int more) { images_ += more; }
  // The image the batch waits for: the next in order, whose labels are being made.
  void Working(int index, const std::string& image);
  void Labelled(const std::string& image, int labels, bool namesLeftOff);
  void Refused(const std::string& image, const std::string& reason);
  // An image an earlier report lists, passed over.
  void Skipped() {
    ++skipped_;
    --images_;
  }
  // The output failed, and only so many of the labels reached it: the images labelled are
  // those whose labels did, and the summary counts them against all.
  void Reached(int labels) {
    labels_ = labels;
    if (labels == 0) imagesLabelled_ = 0;
    stopped_ = true;
  }
  // Takes the progress line away and writes the summary; withReport: the images whose names
  // were left off are named in a report file.
  void Summarise(std::ostream& report, bool withReport);

  int refusedCount() const { return static_cast<int>(refusals_.size()); }
  int labelCount() const { return labels_; }

 private:
  std::ostream* progress_;
  int images_;
  int columns_;
  int descriptor_;
  int labels_ = 0;
  int imagesLabelled_ = 0;  // with at least one label written
  bool stopped_ = false;
  int skipped_ = 0;
  std::vector<std::string> refusals_;      // "IMAGE: reason"
  std::vector<std::string> namesLeftOff_;  // the images
};

std::string CountOf(int count, const std::string& singular);

}  // namespace kestovar
