#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/sheet_layout.h"

namespace kestovar::stock {

// The one label element of a template, lengths in inches.
struct TemplateLabel {
  std::string shape;  // "rectangle", "round", "ellipse" or "cd"
  double width = 0;
  double height = 0;
  double round = 0;
  double margin = 0;
  std::vector<drawing::LabelGrid> grids;
};

// A template as a template file gives it: a maker's part, the paper and its labels.
struct LabelTemplate {
  std::string brand;
  std::string part;
  std::string description;
  std::string equiv;     // another part of the same maker that this one is a name for
  std::string paper;     // the paper's id in the paper sizes, or "Other" or "roll"
  double pageWidth = 0;  // the template's own paper size, when it gives one
  double pageHeight = 0;
  std::optional<TemplateLabel> label;
  std::string problem;  // what cannot be read in it; empty when all can
};

}  // namespace kestovar::stock
