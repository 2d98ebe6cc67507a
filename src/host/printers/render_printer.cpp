#include "host/printers/render_printer.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "drawing/drawing_error.h"
#include "drawing/label_document.h"
#include "drawing/memory_pages.h"
#include "drawing/pdf_join.h"
#include "drawing/replacing_picture.h"
#include "files/replacing_file.h"
#include "files/retrying_calls.h"
#include "host/io/host_errors.h"
#include "host/printers/printer_note.h"
#include "platform/failure.h"

namespace kestovar {

namespace {

int WriteText(int file, std::string_view text) {
  return WriteAll(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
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
                             drawing::DrawingOptions options, RunInputs inputs)
    : target_(std::move(target)),
      format_(format),
      options_(std::move(options)),
      inputs_(std::move(inputs)),
      growing_(std::make_unique<drawing::GrowingPdf>()) {
  // A job draws a page or two: threads would cost more to start than they save.
  options_.threads = 1;
}

std::unique_ptr<ByteSink> RenderPrinter::Open(int printerType, int tab) {
  // Renaming passes over a picture the user may not write: refuse it as opening it would be.
  // Of the later pages, those this run has not drawn yet are another's: they are replaced or
  // removed by this job.
  if (const TargetRefusal refused = drawing::RefusalToReplacePicture(
          target_, format_, inputs_, std::max(kept_.pages + 1, 2), pdfWritten_)) {
    throw HostFailure{PrinterOpenFailure(refused.error), PrinterNote(refused.line)};
  }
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
  // A PDF is drawn in memory, to join the final pages kept; a PNG's or SVG's pages are drawn
  // into the temporary files that replace the target's.
  std::optional<drawing::MemoryPages> memory;
  std::optional<drawing::ReplacingPicture> picture;
  if (pdf) {
    memory.emplace(target_);
  } else {
    picture.emplace(target_, format_, inputs_);
  }
  drawing::PageFiles& files = pdf ? static_cast<drawing::PageFiles&>(*memory) : *picture;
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
    drawing::LabelDocument document(files, format_, options_, kept_,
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
      const std::string drawn =
          document.JoinedPdf().empty() ? memory->Read(1) : document.JoinedPdf();
      pdfVersion = growing_->Extend(drawn, finalPages - kept_.pages);
    } else {
      pages = kept_.pages + static_cast<int>(document.Files().size());
    }
  } catch (const drawing::DrawingError& problem) {
    const int error = errno;
    // What the pages in hand are is no longer sure: the next job draws them all.
    kept_ = {};
    growing_ = std::make_unique<drawing::GrowingPdf>();
    // The reason stands under the failure, in the words kestovar-render uses for it.
    throw HostFailure{PrinterOpenFailure(error), PrinterNote(problem.what())};
  }
  kept_.pages = finalPages;
  if (pdfVersion) return Publish(*pdfVersion);
  if (const std::error_code failure = picture->Commit(pages)) {
    throw HostFailure{PrinterFailure(failure.value())};
  }
}

// The whole PDF replaces the target, as any picture does: the target is always complete.
void RenderPrinter::Publish(const drawing::GrowingPdf::Version& version) {
  try {
    // What this printer put there last, nobody has changed since, need not be read again.
    ReplacingFile file(target_, inputs_, ReplacingFile::Temporary::kUnnamed, pdfWritten_);
    int error = WriteText(file.Descriptor(), version.kept);
    if (error == 0) error = WriteText(file.Descriptor(), version.rest);
    if (error == 0) error = file.Commit();
    if (error != 0) throw HostFailure{PrinterFailure(error)};
    pdfWritten_ = file.Written();
  } catch (const TargetRefused& refused) {
    throw HostFailure{PrinterOpenFailure(refused.Error()), PrinterNote(refused.what())};
  } catch (const std::system_error& failure) {
    throw HostFailure{
        PrinterOpenFailure(failure.code().value()),
        PrinterNote("cannot write " + target_.string() + ": " + failure.code().message())};
  }
}

}  // namespace kestovar
