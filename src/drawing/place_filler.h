#pragma once

#include <cstdint>

#include "drawing/page_ink.h"
#include "drawing/sheet_layout.h"

namespace kestovar::drawing {

// Whether a label of the paper is a later label of the job before it: its heading, the first
// line it prints, ends in the "Label # 2" or "Label # 3" that a job's later labels carry.
bool ContinuesAJob(const LabelInk& ink);

// How far the places of the sheets are filled.
struct PlacesFilled {
  std::int64_t places = 0;  // the places begun, and those left blank
  int labels = 0;           // the labels on the last place begun
};

// A place of the sheets as a user counts it: its page and its place there, both from 1, the
// places row by row from the top left.
struct PageAndPlace {
  int page = 1;
  int place = 1;
  bool operator==(const PageAndPlace&) const = default;
};

// The place `place` of the sheets, counted from 0 on the first sheet's first label.
PageAndPlace PageAndPlaceOf(const SheetLayout& sheet, std::int64_t place);
// The places a label job of `labels` labels takes: one on a stacked fit, else one a label.
int PlacesOfJob(const SheetLayout& sheet, int labels);

// Which place of the sheets each label of the paper goes on, the labels given in order. At
// actual size each label has a place of its own; on a stacked fit a job's labels share one,
// and a blank label of the paper takes none.
class PlaceFiller {
 public:
  explicit PlaceFiller(const SheetLayout& sheet, PlacesFilled state = {})
      : stacked_(sheet.fit.stacked), state_(state) {}

  // The place of the next label of the paper, counted from the first sheet's first; -1 for
  // none.
  std::int64_t Take(const LabelInk& ink);
  // Leaves the next places blank.
  void Skip(int places);
  // The places that no later label can go on.
  std::int64_t FinalPlaces() const;
  const PlacesFilled& Now() const { return state_; }

 private:
  bool stacked_;
  PlacesFilled state_;
};

}  // namespace kestovar::drawing
