/*
 * Turns two kinds of screen into text that tests can compare: the program's grid of code page 437
 * characters and a tmux capture in UTF-8. For a grid, CompareScreen sets GlyphRow and AttributeRow
 * against a reference. ScreenText decodes its capture once into rows of code points, so that cells
 * can be picked by column, while Contains searches the undecoded capture.
 */
#include "support/screen_text.h"

#include <sstream>
#include <stdexcept>
#include <utility>

#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"
#include "support/scripted_host.h"

namespace kestovar::testing {
std::string GlyphRow(const ScreenGrid& grid, int row) {
  std::string out;
  for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
    AppendUtf8(out, Cp437Glyph(grid.At(row, column).character));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string CompareScreen(const ScreenGrid& grid, const char* const text[25],
                          const char* const attributes[25], const std::map<int, char>& legend) {
  // Every differing row is added, text and colours apart. Reference text must carry no trailing
  // blanks, because GlyphRow strips them from the shown row.
  std::string differences;
  for (int row = 1; row <= ScreenGrid::kRows; ++row) {
    const std::string shown = GlyphRow(grid, row);
    if (shown != text[row - 1]) {
      differences += "row " + std::to_string(row) + " text:\n  shown    \"" + shown +
                     "\"\n  expected \"" + text[row - 1] + "\"\n";
    }
    const std::string colours = AttributeRow(grid, row, legend);
    if (colours != attributes[row - 1]) {
      differences += "row " + std::to_string(row) + " colours:\n  shown    " + colours +
                     "\n  expected " + attributes[row - 1] + "\n";
    }
  }
  return differences;
}

namespace {

std::u32string Decoded(const std::string& utf8) {
  std::optional<std::u32string> text = DecodeUtf8(utf8);
  if (!text) throw std::runtime_error("not UTF-8: " + utf8);
  return *text;
}

}  // namespace

ScreenText::ScreenText(std::string capture) : capture_(std::move(capture)) {
  std::istringstream lines(capture_);
  std::string line;
  while (static_cast<int>(rows_.size()) < kRows && std::getline(lines, line)) {
    rows_.push_back(Decoded(line));
  }
  rows_.resize(kRows);
  // Short rows are filled with blanks and longer ones cut at 80, so a checked row and column can
  // index without a further test.
  for (std::u32string& row : rows_) row.resize(kColumns, U' ');
}

char32_t ScreenText::Cell(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw std::out_of_range("no such cell");
  }
  return rows_[row - 1][column - 1];
}

std::string ScreenText::Cells(int row, int column, int count) const {
  std::u32string text;
  for (int k = 0; k < count; ++k) text += Cell(row, column + k);
  return EncodeUtf8(text);
}

std::string ScreenText::Row(int row) const {
  std::u32string text = rows_.at(row - 1);
  // In a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  text.erase(text.find_last_not_of(U' ') + 1);
  return EncodeUtf8(text);
}

bool ScreenText::Contains(const std::string& text) const {
  return capture_.find(text) != std::string::npos;
}

}  // namespace kestovar::testing
