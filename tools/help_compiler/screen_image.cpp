/*
 * Puts a seven-byte header before the cells, which makes every image 4007 bytes long.
 */
#include "help_compiler/screen_image.h"

namespace kestovar::tools {
namespace {

void AppendWord(std::string& bytes, unsigned word) {
  // Low byte first: B800h becomes 00 B8, and the length 4000 (0FA0h) becomes A0 0F.
  bytes.push_back(static_cast<char>(word & 0xFF));
  bytes.push_back(static_cast<char>(word >> 8));
}

}  // namespace

std::string ScreenImageFile(const ScreenCells& cells) {
  constexpr unsigned kTag = 253;
  constexpr unsigned kColourSegment = 0xB800;
  std::string bytes;
  bytes.push_back(static_cast<char>(kTag));
  AppendWord(bytes, kColourSegment);
  AppendWord(bytes, 0);
  AppendWord(bytes, static_cast<unsigned>(cells.size()));
  bytes.append(cells.begin(), cells.end());
  return bytes;
}

}  // namespace kestovar::tools
