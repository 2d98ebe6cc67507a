/*
 * Builds the bytes that update a terminal from a list of changed cells, but writes nothing itself.
 * Frame moves to each cell, sets its style and appends its glyph, then places the cursor and shows
 * or hides it. Position, style and cursor visibility carry over from one frame to the next, so the
 * returned bytes must reach the terminal whole and in order. After any other output Forget has to
 * run, or the next sequences start from a wrong position or style.
 */
#include "host/terminal/terminal_writer.h"

#include <term.h>

#include <utility>

namespace kestovar {
namespace {

// An absent capability or a failed expansion gives an empty string, which callers take as "not
// possible". The result is copied at once because tiparm reuses its buffer on the next call.
std::string Formatted(const std::string& format, int first, int second = 0) {
  if (format.empty()) return "";
  const char* text = tiparm(format.c_str(), first, second);
  return text == nullptr ? "" : text;
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

// An empty best means no way has been found yet, so any possible candidate replaces it; on equal
// length the earlier one stays.
void KeepShorter(std::string& best, std::string candidate, bool possible) {
  if (possible && (best.empty() || candidate.size() < best.size())) best = std::move(candidate);
}

}  // namespace

TerminalWriter::TerminalWriter(TerminalStrings strings, GlyphEncoding glyphs)
    : strings_(std::move(strings)), glyphs_(std::move(glyphs)) {}

// A zero row makes MoveTo use absolute addressing, and an empty style makes SetStyle begin with a
// reset.
void TerminalWriter::Forget() {
  style_.reset();
  glyphs_.Forget();
  row_ = 0;
  column_ = 0;
  cursorVisible_.reset();
}

// Compares an absolute move with a vertical step joined to a horizontal one. From row 5, column 12
// to row 6, column 10, the rivals are cursorAddress, cursorDown with two cursorBack, and
// cursorDown with columnAddress. Frame records the new position, not this method.
std::string TerminalWriter::MoveTo(int row, int column) const {
  if (row == row_ && column == column_) return "";
  std::string best = Formatted(strings_.cursorAddress, row - 1, column - 1);
  if (row_ == 0) return best;
  // A line feed would also return the carriage where the terminal translates it.
  const bool downUsable =
      !strings_.cursorDown.empty() && strings_.cursorDown.find('\n') == std::string::npos;
  std::string vertical;
  bool verticalPossible = true;
  if (row == row_ - 1 && !strings_.cursorUp.empty()) {
    vertical = strings_.cursorUp;
  } else if (row == row_ + 1 && downUsable) {
    vertical = strings_.cursorDown;
  } else if (row != row_) {
    vertical = Formatted(strings_.rowAddress, row - 1);
    verticalPossible = !vertical.empty();
  }
  if (!verticalPossible) return best;
  const int back = column_ - column;
  if (column == column_) KeepShorter(best, vertical, true);
  if (back > 0 && back <= 4 && !strings_.cursorBack.empty()) {
    KeepShorter(best, vertical + Repeated(strings_.cursorBack, back), true);
  }
  const std::string across = Formatted(strings_.columnAddress, column - 1);
  KeepShorter(best, vertical + across, !across.empty());
  return best;
}

std::string TerminalWriter::SetStyle(const CellStyle& style) {
  const bool reverse = strings_.colours == 0 && style.background != 0;
  std::string out;
  bool fresh = !style_;
  // Bold, blink and reverse are switched off only by a full reset, which also loses the colours.
  // Going from bold to plain in the same colours therefore sends the reset and both colours again.
  if (style_ && ((style_->bold && !style.bold) || (style_->blink && !style.blink) ||
                 (reversed_ && !reverse))) {
    fresh = true;
  }
  if (fresh) {
    out += strings_.resetAttributes;
    glyphs_.AttributesReset();
    style_ = CellStyle{};
    reversed_ = false;
  }
  if (style.bold && !style_->bold) out += strings_.bold;
  if (style.blink && !style_->blink) out += strings_.blink;
  if (reverse && !reversed_) out += strings_.reverse;
  if (strings_.colours > 0) {
    // After a reset the terminal shows its own colours, whatever they are.
    if (fresh || style.foreground != style_->foreground) {
      out += Formatted(strings_.setForeground, style.foreground);
    }
    if (fresh || style.background != style_->background) {
      out += Formatted(strings_.setBackground, style.background);
    }
  }
  style_ = style;
  reversed_ = reverse;
  return out;
}

std::string TerminalWriter::ShowCursor(bool visible) {
  std::string out;
  // An unknown visibility differs from both true and false, so the first call after Forget sends
  // its sequence.
  if (cursorVisible_ != visible) {
    out += visible ? strings_.showCursor + strings_.emphasiseCursor : strings_.hideCursor;
    cursorVisible_ = visible;
  }
  if (visible && !blockCursorSet_ && !strings_.blockCursor.empty()) {
    out += strings_.blockCursor;
    blockCursorSet_ = true;
  }
  return out;
}

std::string TerminalWriter::Frame(const std::vector<CellUpdate>& updates, const Cursor& cursor,
                                  bool repaint) {
  std::string out;
  if (repaint) {
    // The screen is cleared in the colours last set; any will do, every cell follows.
    out += strings_.clearScreen;
    row_ = 1;
    column_ = 1;
  }
  for (const CellUpdate& update : updates) {
    const bool last = update.row == ScreenGrid::kRows && update.column == ScreenGrid::kColumns;
    // The position is left alone here, since nothing was sent for this cell.
    if (last && strings_.lastCellScrolls) continue;
    out += MoveTo(update.row, update.column);
    out += SetStyle(update.shown.style);
    glyphs_.Put(update.shown.glyph, out);
    row_ = update.row;
    column_ = update.column + 1;
    // At the right edge the terminal waits to wrap: where it stands is its own affair.
    if (update.column == ScreenGrid::kColumns) row_ = column_ = 0;
  }
  // Moving comes before showing, so a hidden cursor appears only at its final place. A cursor that
  // stays hidden is not moved.
  if (cursor.visible) {
    out += MoveTo(cursor.row, cursor.column);
    row_ = cursor.row;
    column_ = cursor.column;
  }
  out += ShowCursor(cursor.visible);
  return out;
}

std::string TerminalWriter::Restore() const {
  std::string out = strings_.resetAttributes;
  // Unknown counts as hidden here, so the cursor is shown unless it is known to be visible.
  if (cursorVisible_ != true) out += strings_.showCursor;
  return out;
}

}  // namespace kestovar
