#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kestovar::render {

// How the program printed a captured stream, as the stream itself shows it.
struct StreamSetup {
  // The printer types (1, 2, 4; type 3 prints as type 1) whose line spacings are the stream's
  // ESC 3 values; empty when it has none or they fit no type.
  std::vector<int> types;
  bool spacingsSet = false;  // the stream has ESC 3 values
  // The horizontal tab: the first heading line begins with one blank more than it.
  int tab = 0;
};

StreamSetup ReadStreamSetup(std::span<const std::uint8_t> bytes);

}  // namespace kestovar::render
