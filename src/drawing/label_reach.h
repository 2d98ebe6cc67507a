#pragma once

#include <cstdint>

#include "escp/page_model.h"

namespace kestovar::drawing {

inline constexpr std::int64_t kLabelPitch = escp::kPaperUnitsPerInch;  // 1 inch of paper a label
// A tab step moves the print one pica column: the first heading line's blanks are pica.
inline constexpr std::int64_t kTabStep = escp::kColumnUnitsPerInch / 10;

// The labels a character's ink lies on, first to last, and the one its text belongs to: the
// label its baseline is on.
struct Reach {
  std::int64_t first;
  std::int64_t last;
  std::int64_t text;
};

inline Reach ReachOf(const escp::Glyph& glyph) {
  return {glyph.line / kLabelPitch, (glyph.line + escp::InkDepth(glyph.style) - 1) / kLabelPitch,
          (glyph.line + escp::BaselineDepth(glyph.style)) / kLabelPitch};
}

}  // namespace kestovar::drawing
