#include "drawing/pdf_join.h"

// This code uses no PointerHolder, qpdf's old smart pointer.
#define POINTERHOLDER_TRANSITION 4

#include <exception>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "drawing/drawing_error.h"

namespace kestovar::drawing {

namespace {

void SetCreator(QPDF& pdf) {
  QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("KESTOVAR"));
  pdf.getTrailer().replaceKey("/Info", info);
}

std::string Written(QPDF& pdf) {
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // The parts' streams are cairo's, compressed already: copied as they are.
  writer.setStreamDataMode(qpdf_s_preserve);
  writer.write();
  const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

std::unique_ptr<QPDF> Read(const std::string& bytes) {
  auto source = std::make_unique<QPDF>();
  source->setSuppressWarnings(true);
  source->processMemoryFile("part", bytes.data(), bytes.size());
  return source;
}

[[noreturn]] void ThrowJoinFailure(const std::exception& failure) {
  throw DrawingError(std::string("cannot join the pages: ") + failure.what());
}

}  // namespace

std::string JoinPdfParts(const std::vector<PdfPart>& parts) {
  try {
    QPDF joined;
    joined.emptyPDF();
    QPDFPageDocumentHelper pages(joined);
    // The parts are read as their pages are copied: they stay open until the join is written.
    std::vector<std::unique_ptr<QPDF>> sources;
    for (const PdfPart& part : parts) {
      sources.push_back(Read(*part.bytes));
      int taken = 0;
      for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*sources.back()).getAllPages()) {
        if (part.pages >= 0 && taken++ == part.pages) break;
        pages.addPage(page, false);
      }
    }
    SetCreator(joined);
    return Written(joined);
  } catch (const std::exception& failure) {
    ThrowJoinFailure(failure);
  }
}

// The sources stay: the final pages' streams are read from them at every write.
struct GrowingPdf::Parts {
  QPDF whole;
  std::vector<std::unique_ptr<std::string>> bytes;
  std::vector<std::unique_ptr<QPDF>> sources;
};

GrowingPdf::GrowingPdf() : parts_(std::make_unique<Parts>()) {
  parts_->whole.emptyPDF();
  SetCreator(parts_->whole);
}

GrowingPdf::~GrowingPdf() = default;

void GrowingPdf::Append(std::string pages) {
  try {
    auto bytes = std::make_unique<std::string>(std::move(pages));
    std::unique_ptr<QPDF> source = Read(*bytes);
    QPDFPageDocumentHelper whole(parts_->whole);
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages()) {
      whole.addPage(page, false);
    }
    parts_->bytes.push_back(std::move(bytes));
    parts_->sources.push_back(std::move(source));
  } catch (const std::exception& failure) {
    ThrowJoinFailure(failure);
  }
}

std::string GrowingPdf::Write() {
  try {
    return Written(parts_->whole);
  } catch (const std::exception& failure) {
    ThrowJoinFailure(failure);
  }
}

std::string GrowingPdf::Extend(std::string pages, int becomeFinal) {
  try {
    auto bytes = std::make_unique<std::string>(std::move(pages));
    std::unique_ptr<QPDF> source = Read(*bytes);
    QPDFPageDocumentHelper whole(parts_->whole);
    std::vector<QPDFPageObjectHelper> provisional;
    int index = 0;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages()) {
      whole.addPage(page, false);
      if (index++ >= becomeFinal) provisional.push_back(whole.getAllPages().back());
    }
    std::string written = Written(parts_->whole);
    for (QPDFPageObjectHelper& page : provisional) whole.removePage(page);
    parts_->bytes.push_back(std::move(bytes));
    parts_->sources.push_back(std::move(source));
    return written;
  } catch (const std::exception& failure) {
    ThrowJoinFailure(failure);
  }
}

}  // namespace kestovar::drawing
