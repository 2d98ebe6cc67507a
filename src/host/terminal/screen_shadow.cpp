/*
 * Compares a new screen with the one last sent and lists the cells whose look has changed. Update
 * first collects those changes in reading order, then picks a style for each, borrowing a
 * neighbour's for blanks. Holds and Update share the stored cells, which count only while the
 * valid flag is set.
 */
#include "host/terminal/screen_shadow.h"

#include <optional>

#include "host/codepage/cp437.h"

namespace kestovar {
namespace {

struct Change {
  int index;
  CellStyle style;
  bool blank;
};

// The style of the first visible cell after position k with the given background.
std::optional<CellStyle> NextVisibleStyle(const std::vector<Change>& changes, std::size_t k,
                                          int background) {
  for (std::size_t next = k + 1; next < changes.size(); ++next) {
    if (!changes[next].blank && changes[next].style.background == background) {
      return changes[next].style;
    }
  }
  return std::nullopt;
}

}  // namespace

bool ScreenShadow::Holds(const ScreenGrid& grid) const {
  if (!valid_) return false;
  for (int index = 0; index < kCells; ++index) {
    // Grid positions start at 1: with 80 columns, index 81 is row 2, column 2.
    if (!(cells_[index] ==
          grid.At(index / ScreenGrid::kColumns + 1, index % ScreenGrid::kColumns + 1))) {
      return false;
    }
  }
  return true;
}

std::vector<CellUpdate> ScreenShadow::Update(const ScreenGrid& grid, int colours) {
  std::vector<Change> changes;
  for (int index = 0; index < kCells; ++index) {
    const Cell& cell = grid.At(index / ScreenGrid::kColumns + 1, index % ScreenGrid::kColumns + 1);
    if (valid_ && cells_[index] == cell) continue;
    // Stored even if the cell is then skipped as looking the same; otherwise Holds would keep
    // reporting a difference.
    cells_[index] = cell;
    const CellStyle style = StyleFor(cell.attribute, colours);
    const bool blank =
        LooksBlank(style) || cell.character == 0 || cell.character == ' ' || cell.character == 255;
    const Appearance& old = shown_[index];
    // Already a blank on this background: it looks the same as it is.
    if (valid_ && blank && old.glyph == U' ' && old.style.background == style.background) {
      // The remembered look stays as it was, because the terminal still shows the older style.
      continue;
    }
    changes.push_back({index, style, blank});
  }

  // A second pass, since a blank may take its style from a change further on, which the first pass
  // has not reached yet.
  std::vector<CellUpdate> updates;
  std::optional<CellStyle> lastSent;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    const Change& change = changes[k];
    Appearance shown;
    if (!change.blank) {
      const Cell& cell = cells_[change.index];
      shown = {Cp437Glyph(cell.character), change.style};
    } else if (lastSent && lastSent->background == change.style.background) {
      shown = {U' ', *lastSent};
    } else {
      // Nothing sent just before fits, so the blank looks ahead: a blank on background 4 before a
      // visible 7 on 4 is sent as 7 on 4, and both share one style.
      shown = {U' ', NextVisibleStyle(changes, k, change.style.background).value_or(change.style)};
    }
    shown_[change.index] = shown;
    lastSent = shown.style;
    updates.push_back(
        {change.index / ScreenGrid::kColumns + 1, change.index % ScreenGrid::kColumns + 1, shown});
  }
  valid_ = true;
  return updates;
}

}  // namespace kestovar
