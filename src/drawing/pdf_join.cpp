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

std::string JoinPdfParts(const std::vector<PdfPart>& parts) {
  try {
    QPDF joined;
    joined.emptyPDF();
    QPDFPageDocumentHelper pages(joined);
    // The parts are read as their pages are copied: they stay open until the join is written.
    std::vector<std::unique_ptr<QPDF>> sources;
    for (const PdfPart& part : parts) {
      auto& source = sources.emplace_back(std::make_unique<QPDF>());
      source->setSuppressWarnings(true);
      source->processMemoryFile("part", part.bytes->data(), part.bytes->size());
      int taken = 0;
      for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages()) {
        if (part.pages >= 0 && taken++ == part.pages) break;
        pages.addPage(page, false);
      }
    }
    QPDFObjectHandle info = joined.makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("KESTOVAR"));
    joined.getTrailer().replaceKey("/Info", info);
    QPDFWriter writer(joined);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
  } catch (const std::exception& failure) {
    throw DrawingError(std::string("cannot join the pages: ") + failure.what());
  }
}

}  // namespace kestovar::drawing
