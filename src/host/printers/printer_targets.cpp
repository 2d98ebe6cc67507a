/*
 * Turns a port number into an open channel. The port's target text decides between a command, a
 * drawing printer and a path, and the channel is wrapped so that its successful close raises the
 * port's label count. Drawing printers, counts and the descriptors of open printers are kept by
 * port from one opening to the next.
 */
#include "host/printers/printer_targets.h"

#include "drawing/output_format.h"
#include "host/printers/command_printer.h"
#include "host/printers/path_printer.h"
#include "host/printers/printer_status.h"
#include "host/printers/render_printer.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

// A printer channel that counts its label once it has closed without a failure. The count
// is shared: a channel may outlive the targets that opened it.
class CountingSink : public ByteSink {
 public:
  CountingSink(std::unique_ptr<ByteSink> inner, std::shared_ptr<int> labels)
      : inner_(std::move(inner)), labels_(std::move(labels)) {}
  void Write(std::span<const std::uint8_t> bytes) override { inner_->Write(bytes); }
  void Close() override {
    // The inner close comes first: when it throws, the count stays as it was.
    inner_->Close();
    ++*labels_;
  }

 private:
  std::unique_ptr<ByteSink> inner_;
  std::shared_ptr<int> labels_;
};

}  // namespace

PrinterTargets::PrinterTargets(std::map<int, std::string> targets, std::chrono::milliseconds limit,
                               drawing::DrawingOptions drawing, RunInputs inputs)
    : targets_(std::move(targets)),
      limit_(limit),
      drawing_(std::move(drawing)),
      inputs_(std::move(inputs)) {}

// Defined here, where RenderPrinter is a complete type: the header only declares it, and
// destroying the renderers needs its definition.
PrinterTargets::~PrinterTargets() = default;

std::unique_ptr<ByteSink> PrinterTargets::OpenPrinter(int port) {
  std::unique_ptr<ByteSink> target = OpenTarget(port);
  // Reached only once the target has opened, so a port whose opening throws gets no entry in
  // LabelsPrinted, while one opened but not yet closed shows 0.
  std::shared_ptr<int>& labels = labelsPrinted_[port];
  if (!labels) labels = std::make_shared<int>(0);
  return std::make_unique<CountingSink>(std::move(target), labels);
}

std::map<int, int> PrinterTargets::LabelsPrinted() const {
  std::map<int, int> printed;
  for (const auto& [port, labels] : labelsPrinted_) printed[port] = *labels;
  return printed;
}

std::unique_ptr<ByteSink> PrinterTargets::OpenTarget(int port) {
  const auto target = targets_.find(port);
  // A port without a target is a printer that is not connected.
  if (target == targets_.end()) throw HostFailure{kDiskNotReady};
  const std::string& text = target->second;
  // Tested before the file format, so "|cat > out.pdf" is a command and not a drawing printer.
  if (text.starts_with('|')) return StartCommandPrinter(text.substr(1), limit_);
  if (const auto format = drawing::FormatOfPath(text)) {
    // Kept for the port's later jobs: a new renderer for each opening would lose the labels drawn
    // before.
    std::unique_ptr<RenderPrinter>& renderer = renderers_[port];
    if (!renderer) renderer = std::make_unique<RenderPrinter>(text, *format, drawing_, inputs_);
    return renderer->Open(printerType_ ? printerType_() : 1, tab_ ? tab_() : 0);
  }
  return OpenPathPrinter(text, limit_, &open_[port], inputs_);
}

Text PrinterTargets::Describe(int port) {
  const auto target = targets_.find(port);
  const Text name = PrinterService::Describe(port);
  return target == targets_.end() ? name + " (not connected)" : name + " (" + target->second + ")";
}

std::optional<int> PrinterTargets::DeviceStatus(int port) {
  const auto target = targets_.find(port);
  if (target == targets_.end()) return std::nullopt;
  std::optional<int> openFd;
  const auto watched = open_.find(port);
  if (watched != open_.end()) {
    // The table holds weak pointers, so it keeps no printer open. With an expired or invalid
    // descriptor openFd stays empty, and PrinterDeviceStatus opens the device itself.
    if (const std::shared_ptr<const UniqueFd> fd = watched->second.lock(); fd && fd->Valid()) {
      openFd = fd->Get();
    }
  }
  return PrinterDeviceStatus(target->second, openFd);
}

}  // namespace kestovar
