/*
 * Every sink appends to its printer's one buffer and counter, so none may outlive that printer.
 */
#include "batch/captured_printer.h"

namespace kestovar {
namespace {

class CapturedLabel : public ByteSink {
 public:
  explicit CapturedLabel(CapturedPrinter& printer) : printer_(printer) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    printer_.bytes.insert(printer_.bytes.end(), bytes.begin(), bytes.end());
  }
  // A label never closed leaves its bytes behind but is not counted.
  void Close() override { ++printer_.closedLabels; }

 private:
  CapturedPrinter& printer_;
};

}  // namespace

std::unique_ptr<ByteSink> CapturedPrinter::OpenPrinter(int /*port*/) {
  return std::make_unique<CapturedLabel>(*this);
}

}  // namespace kestovar
