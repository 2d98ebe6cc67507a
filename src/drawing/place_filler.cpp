/*
 * Deals the labels of the paper out to the places of the sheets. The count of places begun and of
 * labels on the last one is all that is carried between calls: Take advances it, Skip closes the
 * last place, FinalPlaces reads it. Labels must therefore come in paper order.
 */
#include "drawing/place_filler.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace kestovar::drawing {

bool ContinuesAJob(const LabelInk& ink) {
  if (ink.text.empty()) return false;
  const std::int64_t first =
      std::min_element(ink.text.begin(), ink.text.end(),
                       [](const escp::Glyph& a, const escp::Glyph& b) { return a.line < b.line; })
          ->line;
  // Blanks are no glyphs, so a printed "Label # 2" is compared as "Label#2".
  std::vector<escp::Glyph> heading;
  std::copy_if(ink.text.begin(), ink.text.end(), std::back_inserter(heading),
               [&](const escp::Glyph& glyph) { return glyph.line == first; });
  std::stable_sort(heading.begin(), heading.end(),
                   [](const escp::Glyph& a, const escp::Glyph& b) { return a.column < b.column; });
  // Blanks print nothing, so the heading reads without them.
  std::string text;
  for (const escp::Glyph& glyph : heading) text += static_cast<char>(glyph.code);
  constexpr std::array<std::string_view, 2> kLaterHeadings = {"Label#2", "Label#3"};
  return std::any_of(kLaterHeadings.begin(), kLaterHeadings.end(),
                     [&](std::string_view end) { return text.ends_with(end); });
}

// With 20 labels a page, place 19 is page 1, place 20, and place 20 is page 2, place 1.
PageAndPlace PageAndPlaceOf(const SheetLayout& sheet, std::int64_t place) {
  const std::int64_t perPage = sheet.LabelsPerPage();
  return {static_cast<int>(place / perPage) + 1, static_cast<int>(place % perPage) + 1};
}

int PlacesOfJob(const SheetLayout& sheet, int labels) {
  return sheet.fit.stacked ? std::min(labels, 1) : labels;
}

std::int64_t PlaceFiller::Take(const LabelInk& ink) {
  if (!stacked_) {
    state_.labels = 1;
    return state_.places++;
  }
  // The state stays as it was, so a job's next label still joins its place after a blank one.
  if (ink.text.empty() && ink.overflow.empty()) return -1;
  if (state_.labels > 0 && state_.labels < kMostJobLabels && ContinuesAJob(ink)) {
    ++state_.labels;
    return state_.places - 1;
  }
  state_.labels = 1;
  return state_.places++;
}

void PlaceFiller::Skip(int places) {
  state_.places += places;
  // Counted as full, a skipped place is never joined by the next label.
  state_.labels = places > 0 ? kMostJobLabels : state_.labels;
}

std::int64_t PlaceFiller::FinalPlaces() const {
  // With 5 places begun and 2 labels on the last, 4 are final; a third label makes it 5.
  const bool lastMayGrow = stacked_ && state_.labels > 0 && state_.labels < kMostJobLabels;
  return state_.places - (lastMayGrow ? 1 : 0);
}

}  // namespace kestovar::drawing
