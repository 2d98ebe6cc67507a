#include "batch/label_delivery.h"

#include <cstdint>

#include "batch/ordered_pool.h"
#include "batch/output_target.h"
#include "drawing/place_filler.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

void ReadAhead(std::vector<LabelledImage>& diskettes, LabelOutput& output) {
  for (LabelledImage& labelled : diskettes) {
    if (labelled.job.refusal.empty()) labelled.ahead = output.ReadAhead(labelled.job.stream);
  }
}

// Counts the places of the sheets in the order the output fills them, and says where each
// job's labels stand: a place each, or one for all on a stock that stacks them; in a printer
// stream, each label's number.
class LabelPlaces {
 public:
  LabelPlaces(const std::optional<drawing::SheetLayout>& sheet, int firstPlace)
      : sheet_(sheet), next_(sheet ? firstPlace - 1 : 0) {}
  void Add(int labels, std::vector<LabelPlace>& places) {
    const int taken = sheet_ ? drawing::PlacesOfJob(*sheet_, labels) : labels;
    for (int i = 0; i < taken; ++i, ++next_) {
      if (sheet_) {
        const drawing::PageAndPlace at = drawing::PageAndPlaceOf(*sheet_, next_);
        places.push_back({at.page, at.place});
      } else {
        places.push_back({0, static_cast<int>(next_) + 1});
      }
    }
  }

 private:
  const std::optional<drawing::SheetLayout>& sheet_;
  std::int64_t next_;
};

// The copies of one diskette's labels into the output, in the report and the catalogue;
// throws OutputStopped, naming the image, when the output fails.
void Deliver(LabelledImage& labelled, int index, const Labelling& labelling, LabelPlaces& places) {
  const JobOutcome& job = labelled.job;
  const std::string& name = labelled.record.image;
  if (labelled.skipped) {
    labelling.report.Skipped();
    return;
  }
  if (!job.refusal.empty()) {
    labelling.report.Refused(name, job.refusal);
    labelling.addRecord(labelled.record);
    return;
  }
  const bool namesLeftOff = !labelled.record.namesLeftOff.empty();
  for (int copy = 0; copy < labelling.copies; ++copy) {
    try {
      // What was read ahead is used up by the first copy.
      labelling.output.AddReadAhead(job.stream, copy == 0 ? labelled.ahead.get() : nullptr);
    } catch (const OutputFailure& failure) {
      // The copies written before count; this one and the rest do not.
      labelling.report.Labelled(name, job.labels * copy, namesLeftOff && copy > 0);
      throw OutputStopped{failure.message, index};
    }
    places.Add(job.labels, labelled.record.places);
  }
  labelling.report.Labelled(name, job.labels * labelling.copies, namesLeftOff);
  labelling.addRecord(labelled.record);
}

}  // namespace

std::string StopLine(const OutputStopped& stop, int images, int reached, bool inPlace, bool existed,
                     const fs::path& output) {
  std::string line = stop.message + "; ";
  if (stop.image >= 0) {
    line += "stopped at image " + std::to_string(stop.image + 1) + " of " + std::to_string(images) +
            ", ";
  }
  if (inPlace) return line + CountOf(reached, "label") + " written";
  // A PDF sent to a descriptor may have been cut short there.
  if (DescriptorNamed(output)) return line + "no whole PDF written";
  return line + "no label written, " + output.string() +
         (existed ? " kept as it was" : " not made");
}

std::optional<OutputStopped> LabelAll(const std::vector<std::string>& images, int workers,
                                      const Labelling& labelling) {
  const int count = static_cast<int>(images.size());
  BatchReport& report = labelling.report;
  LabelPlaces places(labelling.sheet, labelling.firstPlace);
  try {
    report.Working(0, images[0]);
    RunInOrder<std::vector<LabelledImage>>(
        count, workers, 2 * workers,
        [&](int index) {
          std::vector<LabelledImage> diskettes = labelling.label(images[index]);
          // Read here, side by side, rather than one after another where the output takes
          // them; with one job there is no side to read on.
          if (workers > 1) ReadAhead(diskettes, labelling.output);
          return diskettes;
        },
        [&](int index, std::vector<LabelledImage>& diskettes) {
          report.AddImages(static_cast<int>(diskettes.size()) - 1);
          for (LabelledImage& labelled : diskettes) Deliver(labelled, index, labelling, places);
          if (index + 1 < count) report.Working(index + 1, images[index + 1]);
        });
    if (report.labelCount() > 0) labelling.output.Finish();
  } catch (const OutputStopped& stop) {
    return stop;
  } catch (const OutputFailure& failure) {
    return OutputStopped{failure.message};
  }
  return std::nullopt;
}

}  // namespace kestovar
