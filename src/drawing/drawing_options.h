#pragma once

#include <optional>
#include <string_view>

#include "drawing/sheet_layout.h"

namespace kestovar::drawing {

// font: each character in the monospace font, scaled to its pitch. dots: each character as the
// print head's dots; in a PDF the characters stay text.
enum class Look { kFont, kDots };

std::optional<Look> FindLook(std::string_view name);

// How far the printer puts the page from where it should be, to be made up for: everything
// on the page moves by it. Inches, to the right and down.
struct SheetOffset {
  double x = 0;
  double y = 0;
  bool operator==(const SheetOffset&) const = default;
};

struct DrawingOptions {
  SheetLayout sheet = StripLayout();
  bool outline = false;  // draw each label's edge, for an alignment test on plain paper
  Look look = Look::kFont;
  int threads = 0;  // that draw the pages; 0: one for each core
  SheetOffset offset = {};
};

}  // namespace kestovar::drawing
