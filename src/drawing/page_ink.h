#pragma once

#include <cstdint>
#include <vector>

#include "escp/page_model.h"

namespace kestovar::drawing {

// What the paper carries onto one label.
struct LabelInk {
  std::vector<escp::Glyph> text;      // the characters whose baseline is on the label
  std::vector<escp::Glyph> overflow;  // the ink of others that reaches onto it
};

// A label of the printer's paper, the paper's `label`-th from 0, as it goes on a sheet.
struct PaperLabel {
  std::int64_t label = 0;
  LabelInk ink;
};

// What one place of a sheet carries: a paper label at actual size, or a stacked fit's one to
// three labels of one job, the first on top.
using PlaceInk = std::vector<PaperLabel>;

// One page of labels, complete: the ink of every place, place 0 first.
struct PageInk {
  int number = 1;
  std::vector<PlaceInk> places;
};

}  // namespace kestovar::drawing
