#include "host/printers/render_printer.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "drawing/drawing_error.h"
#include "drawing/label_document.h"
#include "drawing/pdf_join.h"
#include "drawing/replacing_picture.h"
#include "host/io/host_errors.h"
#include "host/printers/printer_note.h"
#include "platform/failure.h"

namespace kestovar {

namespace {

// The picture just drawn; empty when it cannot be read.
std::string ReadPicture(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class RenderPrinter::Channel : public ByteSink {
 public:
  Channel(RenderPrinter& printer, int printerType, int tab)
      : printer_(printer), stream_{printerType, tab, {}} {}

  void Write(std::span<const std::uint8_t> bytes) override {
    stream_.bytes.insert(stream_.bytes.end(), bytes.begin(), bytes.end());
  }

  void Close() override {
    if (closed_) return;
    closed_ = true;
    printer_.Add(std::move(stream_));
  }

 private:
  RenderPrinter& printer_;
  Stream stream_;
  bool closed_ = false;
};

RenderPrinter::RenderPrinter(std::filesystem::path target, drawing::OutputFormat format,
                             drawing::DrawingOptions options)
    : target_(std::move(target)),
      format_(format),
      options_(std::move(options)),
      growing_(std::make_unique<drawing::GrowingPdf>()),
      pdfFile_(target_) {
  // A job draws a page or two: threads would cost more to start than they save.
  options_.threads = 1;
}

std::unique_ptr<ByteSink> RenderPrinter::Open(int printerType, int tab) {
  // Renaming passes over a picture the user may not write: refuse it as opening it would be.
  // Of the later pages, those this run has not drawn yet are another's: they are replaced or
  // removed by this job.
  const drawing::PictureRefusal refused =
      drawing::RefusalToReplacePicture(target_, format_, std::max(kept_.pages + 1, 2));
  if (refused.refusal.error != 0) throw HostFailure{PrinterOpenFailure(refused.refusal.error)};
  return std::make_unique<Channel>(*this, printerType, tab);
}

void RenderPrinter::Add(Stream stream) {
  received_.push_back(std::move(stream));
  Rewrite();
}

// Only the pages that this job may have changed are drawn: the ones before are final, and
// a run of many jobs costs the same at every job.
void RenderPrinter::Rewrite() {
  const bool pdf = format_ == drawing::OutputFormat::kPdf;
  drawing::ReplacingPicture picture(target_, format_);
  if (!pdf && kept_.pages > 0) picture.DrawFromPage(kept_.pages + 1);
  int pages = 1;
  int finalPages = 0;
  std::optional<drawing::GrowingPdf::Version> pdfVersion;
  try {
    // Read on from the last stream that began on a kept page or on the first after them: the
    // streams before it changed no page that is drawn.
    const std::int64_t firstDrawn =
        static_cast<std::int64_t>(kept_.pages) * options_.sheet.LabelsPerPage();
    std::size_t from = 0;
    for (std::size_t i = 0; i < starts_.size(); ++i) {
      if (starts_[i].places.places <= firstDrawn) from = i;
    }
    drawing::LabelDocument document(picture.Temporary(), format_, options_, kept_,
                                    from > 0 ? &starts_[from] : nullptr);
    for (std::size_t i = from; i < received_.size(); ++i) {
      document.AddStream(received_[i].bytes, received_[i].printerType, received_[i].tab);
    }
    document.Close();
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(from), starts_.end());
    starts_.insert(starts_.end(), document.StreamStarts().begin(), document.StreamStarts().end());
    // A job that adds no label leaves the picture as it is.
    if (document.DrawnPages() == 0) return;
    finalPages = document.FinalPages();
    if (pdf) {
      std::string drawn =
          document.JoinedPdf().empty() ? ReadPicture(picture.Temporary()) : document.JoinedPdf();
      pdfVersion = growing_->Extend(drawn, finalPages - kept_.pages);
    } else {
      pages = kept_.pages + static_cast<int>(document.Files().size());
    }
  } catch (const drawing::DrawingError& problem) {
    const int error = errno;
    // What the pages in hand are is no longer sure: the next job draws them all.
    kept_ = {};
    growing_ = std::make_unique<drawing::GrowingPdf>();
    pdfFile_.Forget();
    // The reason stands under the failure, in the words kestovar-render uses for it.
    throw HostFailure{PrinterOpenFailure(error), PrinterNote(picture.Named(problem.what()))};
  }
  kept_.pages = finalPages;
  // A PDF's pages were drawn into the temporary file to be read back; it goes with `picture`.
  if (pdfVersion) {
    if (const int error = pdfFile_.Publish(*pdfVersion)) throw HostFailure{PrinterFailure(error)};
    return;
  }
  if (const std::error_code failure = picture.Commit(pages)) {
    throw HostFailure{PrinterFailure(failure.value())};
  }
}

}  // namespace kestovar
