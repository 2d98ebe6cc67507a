/*
 * Runs a program's terminal output through libvterm and reads the grid back as plain cells that
 * can be compared one by one. Feed changes the emulated state, while Cells and RowText only take
 * snapshots of it.
 */
#include "first_screen/emulated_screen.h"

namespace kestovar::bench {

bool ShownCell::operator==(const ShownCell& other) const {
  return chars == other.chars && vterm_color_is_equal(&foreground, &other.foreground) &&
         vterm_color_is_equal(&background, &other.background) && bold == other.bold &&
         blink == other.blink && reverse == other.reverse;
}

bool ShownCell::Blank() const {
  // Equal colours count only if both have the same form, which Cells ensures by converting both to
  // RGB.
  return chars[0] == 0 || chars[0] == ' ' || vterm_color_is_equal(&foreground, &background);
}

EmulatedScreen::EmulatedScreen() : terminal_(vterm_new(kRows, kColumns)) {
  vterm_set_utf8(terminal_, 1);
  screen_ = vterm_obtain_screen(terminal_);
  // libvterm needs this reset before the screen is used.
  vterm_screen_reset(screen_, 1);
}

// This frees the screen too, as it belongs to the terminal.
EmulatedScreen::~EmulatedScreen() { vterm_free(terminal_); }

void EmulatedScreen::Feed(std::string_view bytes) {
  // The parser keeps its state between calls, so an escape sequence may be split across two reads.
  vterm_input_write(terminal_, bytes.data(), bytes.size());
}

std::vector<ShownCell> EmulatedScreen::Cells() const {
  std::vector<ShownCell> cells;
  cells.reserve(kRows * kColumns);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      VTermScreenCell cell{};
      // Row 1, column 5 lands at index 85.
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      ShownCell& shown = cells.emplace_back();
      // Entries after the terminating zero stay zero, so whole arrays compare equal.
      for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) {
        shown.chars[k] = cell.chars[k];
      }
      // Colours as the terminal's palette gives them, so that an index and its RGB agree.
      shown.foreground = cell.fg;
      shown.background = cell.bg;
      vterm_screen_convert_color_to_rgb(screen_, &shown.foreground);
      vterm_screen_convert_color_to_rgb(screen_, &shown.background);
      shown.bold = cell.attrs.bold != 0;
      shown.blink = cell.attrs.blink != 0;
      shown.reverse = cell.attrs.reverse != 0;
    }
  }
  return cells;
}

std::string EmulatedScreen::RowText(int row) const {
  std::string text;
  for (int column = 0; column < kColumns; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    const std::uint32_t c = cell.chars[0];
    // One byte per column keeps offsets equal to columns.
    text += c == 0 ? ' ' : c < 128 ? static_cast<char>(c) : '?';
  }
  return text;
}

}  // namespace kestovar::bench
