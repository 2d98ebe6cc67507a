#include "drawing/pdf_join.h"

// qpdf's C interface: its C++ headers do not compile with clang in C++20.
#include <qpdf/qpdf-c.h>

#include "drawing/drawing_error.h"

namespace kestovar::drawing {
namespace {

struct QpdfDeleter {
  void operator()(_qpdf_data* pdf) const { qpdf_cleanup(&pdf); }
};
using Qpdf = std::unique_ptr<_qpdf_data, QpdfDeleter>;

[[noreturn]] void ThrowJoinFailure(qpdf_data pdf) {
  std::string why = "qpdf failed";
  if (qpdf_has_error(pdf)) why = qpdf_get_error_full_text(pdf, qpdf_get_error(pdf));
  throw DrawingError("cannot join the pages: " + why);
}

void Check(qpdf_data pdf, QPDF_ERROR_CODE code) {
  if ((code & QPDF_ERRORS) != 0 || qpdf_has_error(pdf)) ThrowJoinFailure(pdf);
}

Qpdf Empty() {
  Qpdf pdf(qpdf_init());
  qpdf_set_suppress_warnings(pdf.get(), QPDF_TRUE);
  Check(pdf.get(), qpdf_empty_pdf(pdf.get()));
  const qpdf_oh info = qpdf_make_indirect_object(pdf.get(), qpdf_oh_new_dictionary(pdf.get()));
  qpdf_oh_replace_key(pdf.get(), info, "/Creator",
                      qpdf_oh_new_unicode_string(pdf.get(), "KESTOVAR"));
  qpdf_oh_replace_key(pdf.get(), qpdf_get_trailer(pdf.get()), "/Info", info);
  Check(pdf.get(), QPDF_SUCCESS);
  return pdf;
}

// The bytes stay as long as the reader: qpdf reads the streams from them when it writes.
Qpdf Read(const std::string& bytes) {
  Qpdf pdf(qpdf_init());
  qpdf_set_suppress_warnings(pdf.get(), QPDF_TRUE);
  Check(pdf.get(), qpdf_read_memory(pdf.get(), "part", bytes.data(), bytes.size(), nullptr));
  return pdf;
}

// Adds the first `count` pages of `source` (all of them when negative) to `to`.
void AddPages(qpdf_data to, qpdf_data source, int count) {
  const int pages = qpdf_get_num_pages(source);
  Check(source, QPDF_SUCCESS);
  for (int page = 0; page < pages && (count < 0 || page < count); ++page) {
    Check(to, qpdf_add_page(to, source, qpdf_get_page_n(source, static_cast<std::size_t>(page)),
                            QPDF_FALSE));
  }
}

std::string Written(qpdf_data pdf) {
  Check(pdf, qpdf_init_write_memory(pdf));
  // The parts' streams are cairo's, compressed already: copied as they are.
  qpdf_set_stream_data_mode(pdf, qpdf_s_preserve);
  Check(pdf, qpdf_write(pdf));
  return {reinterpret_cast<const char*>(qpdf_get_buffer(pdf)), qpdf_get_buffer_length(pdf)};
}

}  // namespace

std::string JoinPdfParts(const std::vector<PdfPart>& parts) {
  Qpdf joined = Empty();
  // The parts are read as their pages are copied: they stay open until the join is written.
  std::vector<Qpdf> sources;
  for (const PdfPart& part : parts) {
    sources.push_back(Read(*part.bytes));
    AddPages(joined.get(), sources.back().get(), part.pages);
  }
  return Written(joined.get());
}

// The sources stay: the final pages' streams are read from them at every write.
struct GrowingPdf::Parts {
  Qpdf whole = Empty();
  std::vector<std::unique_ptr<std::string>> bytes;
  std::vector<Qpdf> sources;

  qpdf_data Add(std::string pages) {
    bytes.push_back(std::make_unique<std::string>(std::move(pages)));
    sources.push_back(Read(*bytes.back()));
    return sources.back().get();
  }
};

GrowingPdf::GrowingPdf() : parts_(std::make_unique<Parts>()) {}

GrowingPdf::~GrowingPdf() = default;

void GrowingPdf::Append(std::string pages) {
  AddPages(parts_->whole.get(), parts_->Add(std::move(pages)), -1);
}

std::string GrowingPdf::Write() { return Written(parts_->whole.get()); }

std::string GrowingPdf::Extend(std::string pages, int becomeFinal) {
  qpdf_data whole = parts_->whole.get();
  const int before = qpdf_get_num_pages(whole);
  AddPages(whole, parts_->Add(std::move(pages)), -1);
  const int after = qpdf_get_num_pages(whole);
  std::string written = Written(whole);
  // The pages after the final ones are shown this once.
  for (int page = after - 1; page >= before + becomeFinal; --page) {
    Check(whole, qpdf_remove_page(whole, qpdf_get_page_n(whole, static_cast<std::size_t>(page))));
  }
  return written;
}

}  // namespace kestovar::drawing
