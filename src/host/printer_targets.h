#pragma once

#include <map>
#include <string>

#include "platform/host_services.h"

namespace kestovar {

// The printers behind the ports, each given as a target text: a file the output is appended
// to, a device such as /dev/usb/lp0, or "|command", a command line that receives the output
// on its standard input.
class PrinterTargets : public PrinterService {
 public:
  explicit PrinterTargets(std::map<int, std::string> targets);  // port 1 to 3 -> target

  std::unique_ptr<ByteSink> OpenPrinter(int port) override;

 private:
  std::map<int, std::string> targets_;
};

}  // namespace kestovar
