#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "drawing/drawing_options.h"
#include "files/run_inputs.h"
#include "files/unique_fd.h"
#include "host/printers/printer_type.h"
#include "platform/host_services.h"

namespace kestovar {

class RenderPrinter;

// The printers behind the ports, each given as a target text: a file the output is appended
// to, a device such as /dev/usb/lp0, or "|command", a command line that receives the output
// on its standard input. A file whose name ends in .pdf, .png or .svg is a printer that draws
// the labels it prints (RenderPrinter), in the drawing options given.
// A printer that takes no bytes, or a command that does not finish, for the limit times out.
class PrinterTargets : public PrinterService {
 public:
  static constexpr std::chrono::milliseconds kTimeout{30000};

  // port 1 to 3 -> target. inputs: the files the program reads, never printed over.
  explicit PrinterTargets(std::map<int, std::string> targets,
                          std::chrono::milliseconds limit = kTimeout,
                          drawing::DrawingOptions drawing = {}, RunInputs inputs = {});
  ~PrinterTargets() override;

  // Where the drawing printers learn the printer type in force; type 1 until it is set.
  void SetPrinterTypeSource(PrinterTypeSource source) { printerType_ = std::move(source); }
  // And the horizontal tab the program prints with; 0 until it is set.
  void SetTabSource(TabSource source) { tab_ = std::move(source); }

  std::unique_ptr<ByteSink> OpenPrinter(int port) override;
  Text Describe(int port) override;
  // The PC's status byte for the port's printer when its target is a printer device that
  // tells its state; nullopt otherwise.
  std::optional<int> DeviceStatus(int port);

  // The targets, and how many labels each port has printed: channels closed without a failure.
  const std::map<int, std::string>& Targets() const { return targets_; }
  std::map<int, int> LabelsPrinted() const;

 private:
  std::unique_ptr<ByteSink> OpenTarget(int port);

  std::map<int, std::string> targets_;
  std::chrono::milliseconds limit_;
  drawing::DrawingOptions drawing_;
  RunInputs inputs_;
  PrinterTypeSource printerType_;
  TabSource tab_;
  std::map<int, std::unique_ptr<RenderPrinter>> renderers_;  // port -> its run's picture
  std::map<int, std::weak_ptr<const UniqueFd>> open_;        // the descriptors of open printers
  std::map<int, std::shared_ptr<int>> labelsPrinted_;
};

}  // namespace kestovar
