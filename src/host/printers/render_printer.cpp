#include "host/printers/render_printer.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "drawing/drawing_error.h"
#include "drawing/label_document.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

// Hidden, beside the target, with the target's extension, so that nobody takes it for labels.
std::filesystem::path TemporaryBase(const std::filesystem::path& target) {
  std::random_device source;
  char name[32];
  std::snprintf(name, sizeof name, ".kestovar-%08x%04x", source(), source() & 0xFFFF);
  return target.parent_path() / (name + target.extension().string());
}

void RemoveAll(const std::vector<std::filesystem::path>& files) {
  std::error_code ignored;
  for (const std::filesystem::path& file : files) std::filesystem::remove(file, ignored);
}

}  // namespace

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
  const std::filesystem::path base = TemporaryBase(target_);
  std::vector<std::filesystem::path> written;
  try {
    drawing::LabelDocument document(base, format_, options_);
    for (const Stream& stream : received_) document.AddStream(stream.bytes, stream.printerType);
    document.Close();
    written = document.Files();
  } catch (const drawing::DrawingError&) {
    const int error = errno;
    RemoveAll({base});
    for (int page = 2; std::filesystem::exists(drawing::PageFilePath(base, page)); ++page) {
      RemoveAll({drawing::PageFilePath(base, page)});
    }
    throw HostFailure{PrinterOpenFailure(error)};
  }
  for (std::size_t page = 0; page < written.size(); ++page) {
    std::error_code failure;
    std::filesystem::rename(written[page],
                            drawing::PageFilePath(target_, static_cast<int>(page) + 1), failure);
    if (failure) {
      RemoveAll({written.begin() + static_cast<std::ptrdiff_t>(page), written.end()});
      throw HostFailure{PrinterFailure(failure.value())};
    }
  }
  drawing::RemovePagesAfter(target_, format_, static_cast<int>(written.size()));
}

}  // namespace kestovar
