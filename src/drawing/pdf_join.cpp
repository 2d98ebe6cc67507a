#include "drawing/pdf_join.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "drawing/pdf_objects.h"
#include "drawing/pdf_page_copy.h"

namespace kestovar::drawing {

namespace {

// Pages copied: their objects and their entries of the page tree.
struct CopiedPages {
  explicit CopiedPages(PdfObjects objects) : objects(std::move(objects)) {}

  PdfObjects objects;
  std::string kids;
  int pages = 0;
};

// Pages [from, to) of the piece, numbered and placed after `before`.
CopiedPages Copy(PdfPageCopy& piece, int from, int to, const PdfObjects& before) {
  CopiedPages copied(PdfObjects(before.End(), before.start + before.bytes.size()));
  for (int page = from; page < to; ++page) {
    AppendReference(copied.kids, piece.CopyPage(page, copied.objects));
    ++copied.pages;
  }
  return copied;
}

// `start`: where `file` stands in the whole file.
void BeginObject(std::string& file, std::size_t start, std::vector<std::size_t>& offsets,
                 int number) {
  offsets[static_cast<std::size_t>(number)] = start + file.size();
  AppendNumber(file, number);
  file += " 0 obj\n";
}

}  // namespace

// qpdf reads the pieces and copies their pages' objects, but cannot write a file whose first
// part stays as it was: the file's layout around the objects is written here. The final
// pages' objects are written once and kept as bytes, with their entries of the
// cross-reference table and of the page tree; a version of the file is those bytes, the
// objects of the pages not yet final, and the few objects and tables that close the file.
struct GrowingPdf::Final {
  // cairo's own files begin so: version 1.5, and bytes that tell a binary file.
  static constexpr std::string_view kHeader = "%PDF-1.5\n%\xb5\xed\xae\xfb\n";
  static constexpr int kHeaderVersion = 15;

  CopiedPages pages{PdfObjects(kFirstPageObject, 0, std::string(kHeader))};
  std::string xref;  // the entries of the objects
  int version = kHeaderVersion;

  // Nothing changes here until the pieces' pages are copied whole.
  void Add(const CopiedPages& added, int pieceVersion) {
    pages.objects.bytes += added.objects.bytes;
    for (const std::size_t offset : added.objects.offsets) {
      pages.objects.offsets.push_back(offset);
      AppendXrefEntry(xref, offset);
    }
    pages.kids += added.kids;
    pages.pages += added.pages;
    version = std::max(version, pieceVersion);
  }

  Version Written(const CopiedPages& rest) const;
};

// The final pages' bytes are not copied: a run of many jobs would copy them at every one.
GrowingPdf::Version GrowingPdf::Final::Written(const CopiedPages& rest) const {
  Version written{.kept = pages.objects.bytes, .rest = {}};
  std::string& file = written.rest;
  const std::size_t start = pages.objects.start + pages.objects.bytes.size();
  file.reserve(rest.objects.bytes.size() + xref.size() + pages.kids.size() + rest.kids.size() +
               20 * rest.objects.offsets.size() + 512);
  file += rest.objects.bytes;

  std::vector<std::size_t> own(kFirstPageObject);
  BeginObject(file, start, own, kCatalogObject);
  file += "<< /Type /Catalog /Pages";
  AppendReference(file, kPageTreeObject);
  // A version later than the header's is the catalog's to name.
  if (version > kHeaderVersion) {
    file += " /Version /";
    AppendNumber(file, version / 10);
    file += '.';
    AppendNumber(file, version % 10);
  }
  file += " >>\nendobj\n";
  BeginObject(file, start, own, kPageTreeObject);
  file += "<< /Type /Pages /Kids [";
  file += pages.kids;
  file += rest.kids;
  file += " ] /Count ";
  AppendNumber(file, pages.pages + rest.pages);
  file += " >>\nendobj\n";
  BeginObject(file, start, own, kInfoObject);
  file += "<< /Creator (KESTOVAR) >>\nendobj\n";

  const std::size_t table = start + file.size();
  const int size = rest.objects.End();
  file += "xref\n0 ";
  AppendNumber(file, size);
  file += "\n0000000000 65535 f \n";
  for (int number = kCatalogObject; number < kFirstPageObject; ++number) {
    AppendXrefEntry(file, own[static_cast<std::size_t>(number)]);
  }
  file += xref;
  for (const std::size_t offset : rest.objects.offsets) AppendXrefEntry(file, offset);
  file += "trailer\n<< /Size ";
  AppendNumber(file, size);
  file += " /Root";
  AppendReference(file, kCatalogObject);
  file += " /Info";
  AppendReference(file, kInfoObject);
  file += " >>\nstartxref\n";
  AppendNumber(file, static_cast<long long>(table));
  file += "\n%%EOF\n";
  return written;
}

GrowingPdf::GrowingPdf() : final_(std::make_unique<Final>()) {}

GrowingPdf::~GrowingPdf() = default;

void GrowingPdf::Append(const std::string& pages) {
  PdfPageCopy piece(pages, final_->pages.objects.End());
  final_->Add(Copy(piece, 0, piece.Pages(), final_->pages.objects), piece.Version());
}

GrowingPdf::Version GrowingPdf::Write() const {
  const PdfObjects& objects = final_->pages.objects;
  return final_->Written(
      CopiedPages(PdfObjects(objects.End(), objects.start + objects.bytes.size())));
}

std::string GrowingPdf::TakeFinalBytes() {
  PdfObjects& objects = final_->pages.objects;
  std::string taken = std::move(objects.bytes);
  objects.bytes.clear();
  // The offsets of the objects to come count the bytes handed on.
  objects.start += taken.size();
  return taken;
}

// The pages after the final ones are shown this once: their objects are numbered after the
// final ones, and the next version numbers its own from there again.
GrowingPdf::Version GrowingPdf::Extend(const std::string& pages, int becomeFinal) {
  PdfPageCopy piece(pages, final_->pages.objects.End());
  const int finalHere = std::clamp(becomeFinal, 0, piece.Pages());
  const CopiedPages added = Copy(piece, 0, finalHere, final_->pages.objects);
  const CopiedPages rest = Copy(piece, finalHere, piece.Pages(), added.objects);
  final_->Add(added, piece.Version());
  return final_->Written(rest);
}

}  // namespace kestovar::drawing
