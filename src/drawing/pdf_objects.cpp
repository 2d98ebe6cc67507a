/*
 * Builds the text of numbered PDF objects and cross-reference entries in memory, noting each
 * object's file offset as it begins.
 */
#include "drawing/pdf_objects.h"

#include <charconv>
#include <cstdio>

namespace kestovar::drawing {

void PdfObjects::BeginObject() {
  offsets.push_back(start + bytes.size());
  // End() already counts the offset just pushed: with first = 4, the first object gets 4 + 1 - 1 =
  // 4.
  AppendNumber(bytes, End() - 1);
  bytes += " 0 obj\n";
}

void AppendNumber(std::string& text, long long number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

void AppendReference(std::string& text, int number) {
  text += ' ';
  AppendNumber(text, number);
  text += " 0 R";
}

void AppendXrefEntry(std::string& table, std::size_t offset) {
  // Every entry is 20 bytes, its end of line two of them.
  char entry[24];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
  table += entry;
}

}  // namespace kestovar::drawing
