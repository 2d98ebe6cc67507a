/*
 * Works out where labels lie on a page and where the print goes on each label. PlacesOf turns
 * grids into label edges in filling order, and FitOf chooses between actual size and a stacked,
 * scaled print. PrintArea, StackedArea and Clip then derive their rectangles from those edges, in
 * inches from the page's top left. The built-in layouts live in one table that the lookups at the
 * end share.
 */
#include "drawing/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace kestovar::drawing {
namespace {

constexpr double kMillimetre = 1 / 25.4;
// Lengths closer than this are the same: a template's sizes are rounded to a hundredth of a
// point or so.
constexpr double kSameLength = 0.01 / 72;

// The fit is left at actual size without asking FitOf, so a label size passed here has to suit
// that.
SheetLayout BuiltIn(std::string name, std::string paper, double pageWidth, double pageHeight,
                    double labelWidth, double labelHeight, const LabelGrid& grid) {
  SheetLayout sheet{.name = std::move(name),
                    .paper = std::move(paper),
                    .pageWidth = pageWidth,
                    .pageHeight = pageHeight,
                    .labelWidth = labelWidth,
                    .labelHeight = labelHeight,
                    .labels = PlacesOf({&grid, 1}, labelWidth, labelHeight),
                    .fit = {}};
  return sheet;
}

const std::vector<SheetLayout>& Layouts() {
  // Built once, on the first call, and kept to the program's end, so the spans and references
  // handed out stay valid. The strip must stay first: StripLayout takes entry 0.
  static const std::vector<SheetLayout> layouts = {
      BuiltIn("strip", "one page a label, 3 1/2 x 1 inch", kPrintAreaWidth, kPrintAreaHeight, 3.5,
              15.0 / 16, {}),
      BuiltIn("letter-2x10", "US letter sheets of 20 labels 4 x 1 inch", 8.5, 11, 4, 1,
              {.columns = 2, .rows = 10, .x = 0.15625, .y = 0.5, .across = 4.1875, .down = 1}),
      BuiltIn("a4-2x8", "A4 sheets of 16 labels 99.1 x 33.9 mm", 210 * kMillimetre,
              297 * kMillimetre, 99.1 * kMillimetre, 33.9 * kMillimetre,
              {.columns = 2,
               .rows = 8,
               .x = 4.65 * kMillimetre,
               .y = 12.9 * kMillimetre,
               .across = 101.6 * kMillimetre,
               .down = 33.9 * kMillimetre}),
  };
  return layouts;
}

}  // namespace

// On a 4 inch wide label the area starts 0.25 inch in. The strip's label is 1/16 inch lower than
// the area, and the 0 keeps the area from starting above the label's top.
Rect SheetLayout::PrintArea(int place) const {
  const Rect label = LabelEdge(place);
  return {label.x + (label.width - kPrintAreaWidth) / 2,
          label.y + std::max(0.0, (label.height - kPrintAreaHeight) / 2), kPrintAreaWidth,
          kPrintAreaHeight};
}

// The slots are centred as one block: on a label 2 inches high, three at scale 0.6 take 1.8, so
// slot 0 starts 0.1 below the top edge and slot 2 at 1.3.
Rect SheetLayout::StackedArea(int place, int slot, int slots) const {
  const Rect label = LabelEdge(place);
  const double width = kPrintAreaWidth * fit.scale;
  const double height = kPrintAreaHeight * fit.scale;
  return {label.x + (label.width - width) / 2,
          label.y + (label.height - slots * height) / 2 + slot * height, width, height};
}

Rect SheetLayout::Clip(const Rect& area, int place) const {
  if (fit.stacked) return area;
  const Rect edge = LabelEdge(place);
  // Label and area share a centre line, so the smaller x and the larger width belong to the same
  // rectangle. The height stays the area's.
  return {std::min(edge.x, area.x), area.y, std::max(edge.width, area.width), area.height};
}

std::vector<Rect> PlacesOf(std::span<const LabelGrid> grids, double width, double height) {
  std::vector<Rect> places;
  for (const LabelGrid& grid : grids) {
    for (int row = 0; row < grid.rows; ++row) {
      for (int column = 0; column < grid.columns; ++column) {
        places.push_back({grid.x + column * grid.across, grid.y + row * grid.down, width, height});
      }
    }
  }
  // Rows of several grids side by side are one row of the sheet.
  std::stable_sort(places.begin(), places.end(), [](const Rect& a, const Rect& b) {
    // Without the tolerance, a rounding difference in y between two grids would split one row of
    // the sheet in two.
    if (std::abs(a.y - b.y) > kSameLength) return a.y < b.y;
    return a.x < b.x - kSameLength;
  });
  return places;
}

PrintFit FitOf(double labelWidth, double labelHeight, double margin) {
  // A square label is stacked even when the print would fit at actual size.
  const bool square = std::abs(labelWidth - labelHeight) <= kSameLength;
  if (!square && labelWidth >= kPrintAreaWidth - kSameLength &&
      labelHeight >= kPrintAreaHeight - kSameLength) {
    return {};
  }
  // A label 3 x 2 with margin 0.1 gives 2.8 / 3.5 = 0.8 across and 1.8 / 3 = 0.6 down, so the
  // scale is 0.6. Margins that use up the label give 0, not a negative scale.
  const double across = (labelWidth - 2 * margin) / kPrintAreaWidth;
  const double down = (labelHeight - 2 * margin) / (kMostJobLabels * kPrintAreaHeight);
  return {.stacked = true, .scale = std::max(0.0, std::min({1.0, across, down}))};
}

std::span<const SheetLayout> SheetLayouts() { return Layouts(); }

// The name must match exactly, case included; the caller gets a copy it may change.
std::optional<SheetLayout> FindSheetLayout(std::string_view name) {
  for (const SheetLayout& layout : Layouts()) {
    if (layout.name == name) return layout;
  }
  return std::nullopt;
}

std::string SheetLayoutNames() {
  std::string names;
  for (const SheetLayout& layout : Layouts()) {
    names += (names.empty() ? "" : ", ") + layout.name;
  }
  return names;
}

const SheetLayout& StripLayout() { return Layouts()[0]; }

}  // namespace kestovar::drawing
