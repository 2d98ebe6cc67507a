/*
 * Drains a byte source into one string, three bytes per read, until a read gives a count of zero.
 */
#include "support/whole_source.h"

#include <array>

namespace kestovar::testing {

std::string WholeSource(const std::unique_ptr<ByteSource>& source) {
  std::string text;
  std::array<std::uint8_t, 3> piece;
  while (const std::size_t count = source->Read(piece)) {
    text.append(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count));
  }
  return text;
}

}  // namespace kestovar::testing
