/*
 * Holds the fixed table of label sheets and works out, in inches, where a label lies on its page.
 * A layout is found by its exact name, and its places, counted from 0, run along a row before
 * going down to the next. PrintArea starts from the edge LabelEdge gives and fits the fixed print
 * area into it.
 */
#include "drawing/sheet_layout.h"

#include <algorithm>
#include <array>

namespace kestovar::drawing {
namespace {

constexpr double kMillimetre = 1 / 25.4;

constexpr std::array kLayouts = {
    SheetLayout{.name = "strip",
                .paper = "one page a label, 3 1/2 x 1 inch",
                .pageWidth = kPrintAreaWidth,
                .pageHeight = kPrintAreaHeight,
                .labelWidth = 3.5,
                .labelHeight = 15.0 / 16},
    SheetLayout{.name = "letter-2x10",
                .paper = "US letter sheets of 20 labels 4 x 1 inch",
                .pageWidth = 8.5,
                .pageHeight = 11,
                .columns = 2,
                .rows = 10,
                .labelWidth = 4,
                .labelHeight = 1,
                .topMargin = 0.5,
                .sideMargin = 0.15625,
                .columnGap = 0.1875},
    SheetLayout{.name = "a4-2x8",
                .paper = "A4 sheets of 16 labels 99.1 x 33.9 mm",
                .pageWidth = 210 * kMillimetre,
                .pageHeight = 297 * kMillimetre,
                .columns = 2,
                .rows = 8,
                .labelWidth = 99.1 * kMillimetre,
                .labelHeight = 33.9 * kMillimetre,
                .topMargin = 12.9 * kMillimetre,
                .sideMargin = 4.65 * kMillimetre,
                .columnGap = 2.5 * kMillimetre},
};

}  // namespace

Rect SheetLayout::LabelEdge(int place) const {
  // On letter-2x10, place 3 is row 1, column 1: x = 0.15625 + 4 + 0.1875 = 4.34375, y = 0.5 + 1 =
  // 1.5.
  const int row = place / columns;
  const int column = place % columns;
  return {sideMargin + column * (labelWidth + columnGap), topMargin + row * labelHeight, labelWidth,
          labelHeight};
}

Rect SheetLayout::PrintArea(int place) const {
  const Rect label = LabelEdge(place);
  // Centred both ways, but a label lower than the print area keeps it at the label's top edge, so
  // that it overhangs only below.
  return {label.x + (label.width - kPrintAreaWidth) / 2,
          label.y + std::max(0.0, (label.height - kPrintAreaHeight) / 2), kPrintAreaWidth,
          kPrintAreaHeight};
}

std::span<const SheetLayout> SheetLayouts() { return kLayouts; }

std::optional<SheetLayout> FindSheetLayout(std::string_view name) {
  for (const SheetLayout& layout : kLayouts) {
    if (layout.name == name) return layout;
  }
  return std::nullopt;
}

std::string SheetLayoutNames() {
  std::string names;
  for (const SheetLayout& layout : kLayouts) {
    names += (names.empty() ? "" : ", ") + std::string(layout.name);
  }
  return names;
}

// Taken by position: the strip must stay first in kLayouts.
const SheetLayout& StripLayout() { return kLayouts[0]; }

}  // namespace kestovar::drawing
