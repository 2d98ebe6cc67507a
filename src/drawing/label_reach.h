#pragma once

#include <cstdint>

#include "drawing/page_ink.h"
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

// Puts a character on each label its ink reaches: as text on the label its baseline is on, as
// ink that reaches over on the others. inkOf(label) gives a label's ink. Returns the reach.
template <typename InkOf>
Reach PutOnLabels(const escp::Glyph& glyph, InkOf&& inkOf) {
  const Reach reach = ReachOf(glyph);
  for (std::int64_t label = reach.first; label <= reach.last; ++label) {
    LabelInk& ink = inkOf(label);
    (label == reach.text ? ink.text : ink.overflow).push_back(glyph);
  }
  return reach;
}

}  // namespace kestovar::drawing
