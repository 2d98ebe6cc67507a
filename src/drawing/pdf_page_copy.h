#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing/pdf_objects.h"

namespace kestovar::drawing {

// The pages of a PDF in memory, copied as objects of another file: qpdf reads them, and every
// object a page reaches is written once, under the next number of the file. The page tree
// and catalog of the PDF read become those of the file (`kPageTreeObject`, `kCatalogObject`).
class PdfPageCopy {
 public:
  // Reads the PDF; the objects copied are numbered on from `first`. Throws DrawingError.
  PdfPageCopy(const std::string& bytes, int first);
  ~PdfPageCopy();
  PdfPageCopy(const PdfPageCopy&) = delete;
  PdfPageCopy& operator=(const PdfPageCopy&) = delete;

  int Pages() const { return static_cast<int>(pages_.size()); }
  // The "major.minor" of the PDF read, as a number: 15 for 1.5.
  int Version() const { return version_; }
  // Writes the page (from 0) and the objects it reaches that are not written yet at the end
  // of `to`, whose next number must be the next one here. Returns the page's number. Throws
  // DrawingError.
  int CopyPage(int page, PdfObjects& to);

 private:
  struct Reader;
  using Handle = unsigned int;  // qpdf's object handle

  int NumberOf(Handle object);
  void WriteObject(Handle object, std::string& text);
  void WriteValue(Handle value, std::string& text);
  void WriteDirect(Handle value, std::string& text);
  // A stream's dictionary takes its `length`.
  void WriteDictionary(Handle dictionary, std::string& text, const long long* length);
  void WriteStream(Handle stream, std::string& text);
  void Check(int code = 0);  // throws DrawingError for what qpdf failed in

  std::unique_ptr<Reader> reader_;
  std::vector<Handle> pages_;
  int version_ = 0;
  int pageTree_ = 0;  // the source's object ids of its page tree and catalog
  int catalog_ = 0;
  int next_;
  std::unordered_map<int, int> numbers_;  // by the source's object id: the number in the file
  std::vector<Handle> toWrite_;           // numbered and not yet written, in number order
};

}  // namespace kestovar::drawing
