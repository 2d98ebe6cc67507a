#include "screen_text.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace kestovar::testing {
namespace {

std::u32string Decoded(const std::string& utf8) {
  std::u32string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x3f >> (length - 1));
    for (int k = 1; k < length; ++k) {
      if (i + k >= utf8.size()) throw std::runtime_error("cut UTF-8 sequence: " + utf8);
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    }
    text += code;
    i += static_cast<std::size_t>(length);
  }
  return text;
}

}  // namespace

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

ScreenText::ScreenText(std::string capture) : capture_(std::move(capture)) {
  std::istringstream lines(capture_);
  std::string line;
  while (static_cast<int>(rows_.size()) < kRows && std::getline(lines, line)) {
    rows_.push_back(Decoded(line));
  }
  rows_.resize(kRows);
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
  return Utf8(text);
}

std::string ScreenText::Row(int row) const {
  std::u32string text = rows_.at(row - 1);
  text.erase(text.find_last_not_of(U' ') + 1);
  return Utf8(text);
}

bool ScreenText::Contains(const std::string& text) const {
  return capture_.find(text) != std::string::npos;
}

}  // namespace kestovar::testing
