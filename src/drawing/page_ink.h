#pragma once

#include <vector>

#include "escp/page_model.h"

namespace kestovar::drawing {

// What the paper carries onto one label.
struct LabelInk {
  std::vector<escp::Glyph> text;      // the characters whose baseline is on the label
  std::vector<escp::Glyph> overflow;  // the ink of others that reaches onto it
};

// One page of labels, complete: the ink of every place, place 0 first. Label k of the
// document is at place k % LabelsPerPage() of page k / LabelsPerPage() + 1.
struct PageInk {
  int number = 1;
  std::vector<LabelInk> places;
};

}  // namespace kestovar::drawing
