#include "host/printers/printer_status.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>

#include <string>

#include "files/unique_fd.h"

namespace kestovar {
namespace {

constexpr int kBusyBit = 0x80;
constexpr int kAcknowledgeBit = 0x40;
constexpr int kPaperOutBit = 0x20;
constexpr int kSelectedBit = 0x10;
constexpr int kNoErrorBit = 0x08;
constexpr int kUnusedBits = 0x07;

// "N" of a name "<prefix>N", N one or more digits.
bool IsNumbered(std::string_view target, std::string_view prefix) {
  if (!target.starts_with(prefix) || target.size() == prefix.size()) return false;
  return target.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

PrinterDevice PrinterDeviceOf(std::string_view target) {
  if (IsNumbered(target, "/dev/lp")) return PrinterDevice::kParallel;
  if (IsNumbered(target, "/dev/usb/lp")) return PrinterDevice::kUsb;
  return PrinterDevice::kNone;
}

int PcStatusByte(PrinterDevice device, int deviceStatus) {
  const int lines = kPaperOutBit | kSelectedBit | kNoErrorBit;
  switch (device) {
    case PrinterDevice::kParallel:
      // The parallel port driver gives the register itself, in the PC's polarities.
      return (deviceStatus & (kBusyBit | kAcknowledgeBit | lines)) | kUnusedBits;
    case PrinterDevice::kUsb:
      // The USB port status has only these three, at the same places and polarities.
      return (deviceStatus & lines) | kBusyBit | kAcknowledgeBit | kUnusedBits;
    case PrinterDevice::kNone:
      break;
  }
  return deviceStatus & 0xFF;
}

std::optional<int> AskDeviceStatus(int fd) {
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) != 0) return std::nullopt;
  return status;
}

std::optional<int> PrinterDeviceStatus(std::string_view target, std::optional<int> openFd) {
  const PrinterDevice device = PrinterDeviceOf(target);
  if (device == PrinterDevice::kNone) return std::nullopt;
  std::optional<int> status;
  if (openFd) {
    status = AskDeviceStatus(*openFd);
  } else {
    // Not blocking: the question must not wait for a printer that is off line.
    UniqueFd fd(::open(std::string(target).c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Valid()) status = AskDeviceStatus(fd.Get());
  }
  if (!status) return std::nullopt;
  return PcStatusByte(device, *status);
}

}  // namespace kestovar
