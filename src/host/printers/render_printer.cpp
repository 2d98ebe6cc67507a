#include "host/printers/render_printer.h"

#include <cerrno>
#include <system_error>

#include "drawing/drawing_error.h"
#include "drawing/label_document.h"
#include "drawing/replacing_picture.h"
#include "host/io/host_errors.h"
#include "host/printers/printer_note.h"
#include "platform/failure.h"

namespace kestovar {

int PrinterTypeNumber(const Text& printerTypeParam) {
  if (printerTypeParam.size() == 1 && printerTypeParam[0] >= '1' && printerTypeParam[0] <= '4') {
    return printerTypeParam[0] - '0';
  }
  return 1;
}

class RenderPrinter::Channel : public ByteSink {
 public:
  Channel(RenderPrinter& printer, int printerType) : printer_(printer), stream_{printerType, {}} {}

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
    : target_(std::move(target)), format_(format), options_(std::move(options)) {}

std::unique_ptr<ByteSink> RenderPrinter::Open(int printerType) {
  return std::make_unique<Channel>(*this, printerType);
}

void RenderPrinter::Add(Stream stream) {
  received_.push_back(std::move(stream));
  Rewrite();
}

void RenderPrinter::Rewrite() {
  drawing::ReplacingPicture picture(target_, format_);
  int pages = 0;
  try {
    drawing::LabelDocument document(picture.Temporary(), format_, options_);
    for (const Stream& stream : received_) document.AddStream(stream.bytes, stream.printerType);
    document.Close();
    pages = static_cast<int>(document.Files().size());
  } catch (const drawing::DrawingError& problem) {
    const int error = errno;
    // The reason stands under the failure, in the words kestovar-render uses for it.
    throw HostFailure{PrinterOpenFailure(error), PrinterNote(picture.Named(problem.what()))};
  }
  if (const std::error_code failure = picture.Commit(pages)) {
    throw HostFailure{PrinterFailure(failure.value())};
  }
}

}  // namespace kestovar
