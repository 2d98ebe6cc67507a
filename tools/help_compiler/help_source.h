#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestovar::tools {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// Character code and attribute byte of every cell, row by row: the text screen's memory.
using ScreenCells = std::array<std::uint8_t, 2 * kRows * kColumns>;

// A fault in a help source; what() reads "FILE:LINE: message".
class SourceError : public std::runtime_error {
 public:
  SourceError(std::string_view file, int line, std::string_view message);
};

// The screen a help source describes (format: data/help/README.md). fileName is only used in
// the messages. Throws SourceError.
ScreenCells ParseHelpSource(std::string_view fileName, std::string_view content);

}  // namespace kestovar::tools
