/*
 * Reads the start of an open file once and looks there for the format's signature and this
 * program's mark; formats other than PNG and SVG are never recognised.
 */
#include "drawing/drawn_picture.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace kestovar::drawing {
namespace {

// The mark stands before any of the picture's data: in the first chunks, or the first line.
constexpr std::size_t kHead = 4096;

std::string HeadOf(int file) {
  std::string head(kHead, '\0');
  ssize_t count = 0;
  do {
    count = ::pread(file, head.data(), head.size(), 0);
  } while (count < 0 && errno == EINTR);
  // A failed read gives an empty head, which matches neither format.
  head.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
  return head;
}

}  // namespace

bool DrawnHere(int file, OutputFormat format) {
  const std::string head = HeadOf(file);
  if (format == OutputFormat::kPng) {
    // The zero byte ends the keyword in a PNG text chunk.
    const std::string text = "tEXtSoftware" + std::string(1, '\0') + std::string(kPngSoftware);
    return head.starts_with("\x89PNG\r\n\x1a\n") && head.find(text) != std::string::npos;
  }
  if (format == OutputFormat::kSvg) {
    const std::size_t declaration = head.find("?>\n");
    // Adding 3 steps over "?>\n", so the mark must follow at once.
    return head.starts_with("<?xml") && declaration != std::string::npos &&
           head.compare(declaration + 3, kSvgMark.size(), kSvgMark) == 0;
  }
  return false;
}

}  // namespace kestovar::drawing
