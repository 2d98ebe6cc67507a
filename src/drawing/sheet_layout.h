#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestovar::drawing {

// Lengths in inches.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Labels in rows and columns: the first's top-left corner at x, y, each next one `across` to
// the right and `down` below.
struct LabelGrid {
  int columns = 1;
  int rows = 1;
  double x = 0;
  double y = 0;
  double across = 0;
  double down = 0;
};

// How the 3½ x 1 inch print goes on a label: at actual size, or a label job's labels one under
// the other on one label, scaled together by `scale` (1 at most).
struct PrintFit {
  bool stacked = false;
  double scale = 1;
};

// The paper the labels are drawn on: a strip of one label a page, or a sheet of labels in
// one or more grids, filled row by row from the top.
struct SheetLayout {
  std::string name;
  std::string paper;  // as the commands' --help describe it
  double pageWidth = 0;
  double pageHeight = 0;
  double labelWidth = 0;
  double labelHeight = 0;
  double round = 0;          // the radius of the label's corners
  double margin = 0;         // inside the label's edge, where a stacked print stays
  std::vector<Rect> labels;  // every place's edge, in the order they are filled
  PrintFit fit;

  int LabelsPerPage() const { return static_cast<int>(labels.size()); }
  // The edge of the label at place 0 to LabelsPerPage() - 1.
  Rect LabelEdge(int place) const { return labels[static_cast<std::size_t>(place)]; }
  // The 3½ x 1 inch area the printer prints a label in, at actual size: centred in a sheet's
  // label, at the top of a strip's label (the paper pitch is 1 inch, the label 15/16 of it).
  Rect PrintArea(int place) const;
  // On a stacked fit: the area, scaled, of the job's label `slot` of `slots` on the place.
  Rect StackedArea(int place, int slot, int slots) const;
  // What the paper can carry of a print area: the area at actual size widened to the label;
  // a stacked area as it is.
  Rect Clip(const Rect& area, int place) const;
};

// What one label of the printer's paper covers.
inline constexpr double kPrintAreaWidth = 3.5;
inline constexpr double kPrintAreaHeight = 1.0;
// The print head's home, where column 0 of the first line is: on the print area's top edge,
// this far in from its left edge, so that a line of 34 pica characters (the first heading at
// tab 0) ends inside the 3½ inch.
inline constexpr double kHeadHomeMargin = 0.05;
// The most labels a label job prints, and so a stacked print holds.
inline constexpr int kMostJobLabels = 3;
// Below this a stacked print is too small to read.
inline constexpr double kSmallestScale = 0.6;

// The places of the grids, row by row from the top and left to right in a row, each label
// `width` x `height`.
std::vector<Rect> PlacesOf(std::span<const LabelGrid> grids, double width, double height);
// One rule for every stock: a label at least as large as the print and not square takes it at
// actual size; any other holds a whole job's labels stacked, scaled to fit inside its margin.
PrintFit FitOf(double labelWidth, double labelHeight, double margin);

// strip, letter-2x10 and a4-2x8; the first, the strip, is the default.
std::span<const SheetLayout> SheetLayouts();
std::optional<SheetLayout> FindSheetLayout(std::string_view name);
// "strip, letter-2x10, a4-2x8", for messages.
std::string SheetLayoutNames();
const SheetLayout& StripLayout();

}  // namespace kestovar::drawing
