/*
 * Opens and describes printers by looking the port up in the table of targets; the first character
 * of the target text decides whether a command is started or a path opened.
 */
#include "host/printer_targets.h"

#include "host/command_printer.h"
#include "host/path_printer.h"
#include "platform/failure.h"

namespace kestovar {

PrinterTargets::PrinterTargets(std::map<int, std::string> targets, std::chrono::milliseconds limit)
    : targets_(std::move(targets)), limit_(limit) {}

std::unique_ptr<ByteSink> PrinterTargets::OpenPrinter(int port) {
  const auto target = targets_.find(port);
  // A port without a target is a printer that is not connected.
  if (target == targets_.end()) throw HostFailure{kDiskNotReady};
  const std::string& text = target->second;
  // The bar is only a marker and is cut off: "|lpr -s" starts "lpr -s".
  if (text.starts_with('|')) return StartCommandPrinter(text.substr(1), limit_);
  return OpenPathPrinter(text, limit_);
}

Text PrinterTargets::Describe(int port) {
  const auto target = targets_.find(port);
  const Text name = PrinterService::Describe(port);
  // A port with the target /dev/usb/lp0 gets " (/dev/usb/lp0)" after its name.
  return target == targets_.end() ? name + " (not connected)" : name + " (" + target->second + ")";
}

}  // namespace kestovar
