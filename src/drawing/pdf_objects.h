#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kestovar::drawing {

// Objects of a PDF file as they stand in it, numbered on from `first` in the order written,
// with their offsets from the file's start (`start`: where the first one goes).
struct PdfObjects {
  // `bytes`: what stands in the file before the first object, from `start` on.
  PdfObjects(int first, std::size_t start, std::string bytes = {})
      : first(first), start(start), bytes(std::move(bytes)) {}

  int first;
  std::size_t start;
  std::string bytes;
  std::vector<std::size_t> offsets;

  int End() const { return first + static_cast<int>(offsets.size()); }
  // Begins the next object; its text follows. Ends with EndObject.
  void BeginObject();
  void EndObject() { bytes += "\nendobj\n"; }
};

// The object numbers that every version of a joined file gives its document's own objects;
// the pages' objects come after them.
inline constexpr int kCatalogObject = 1;
inline constexpr int kPageTreeObject = 2;
inline constexpr int kInfoObject = 3;
inline constexpr int kFirstPageObject = 4;

// The number in decimal after the text.
void AppendNumber(std::string& text, long long number);
// " N 0 R" after the text.
void AppendReference(std::string& text, int number);
// A cross-reference table's entry of an object in use at `offset`.
void AppendXrefEntry(std::string& table, std::size_t offset);

}  // namespace kestovar::drawing
