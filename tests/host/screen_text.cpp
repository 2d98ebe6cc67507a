/*
 * Turns captured terminal text into a fixed grid of code points that tests address by row and
 * column, both counted from 1. The constructor fills the grid once; Cell, Cells and Row read from
 * it, while Contains searches the raw capture.
 */
#include "screen_text.h"

#include <sstream>
#include <stdexcept>
#include <utility>

#include "host/utf8.h"

namespace kestovar::testing {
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
  // A short or absent line is padded with blanks and a long one cut, so Cell's range check is
  // enough.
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
  // On a blank row the search gives npos, and npos + 1 wraps to 0, which erases everything.
  text.erase(text.find_last_not_of(U' ') + 1);
  return EncodeUtf8(text);
}

bool ScreenText::Contains(const std::string& text) const {
  return capture_.find(text) != std::string::npos;
}

}  // namespace kestovar::testing
