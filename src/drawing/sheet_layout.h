#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestovar::drawing {

// Lengths in inches.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The paper the labels are drawn on: a strip of one label a page, or a sheet of labels in
// columns, filled row by row.
struct SheetLayout {
  std::string_view name;
  std::string_view paper;  // as the commands' --help describe it
  double pageWidth = 0;
  double pageHeight = 0;
  int columns = 1;
  int rows = 1;
  double labelWidth = 0;
  double labelHeight = 0;
  double topMargin = 0;
  double sideMargin = 0;
  double columnGap = 0;

  int LabelsPerPage() const { return columns * rows; }
  // The edge of the label at place 0 to LabelsPerPage() - 1.
  Rect LabelEdge(int place) const;
  // The 3½ x 1 inch area the printer prints a label in: centred in a sheet's label, at the
  // top of a strip's label (the paper pitch is 1 inch, the label 15/16 of it).
  Rect PrintArea(int place) const;
};

// What one label of the printer's paper covers.
inline constexpr double kPrintAreaWidth = 3.5;
inline constexpr double kPrintAreaHeight = 1.0;
// The print head's home, where column 0 of the first line is: on the print area's top edge,
// this far in from its left edge, so that a line of 34 pica characters (the first heading at
// tab 0) ends inside the 3½ inch.
inline constexpr double kHeadHomeMargin = 0.05;

// strip, letter-2x10 and a4-2x8; the first, the strip, is the default.
std::span<const SheetLayout> SheetLayouts();
std::optional<SheetLayout> FindSheetLayout(std::string_view name);
// "strip, letter-2x10, a4-2x8", for messages.
std::string SheetLayoutNames();
const SheetLayout& StripLayout();

}  // namespace kestovar::drawing
