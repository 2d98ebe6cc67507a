#pragma once

#include <optional>
#include <string_view>

namespace kestovar {

// The Linux printer devices that can tell their printer's state: a parallel port (/dev/lpN),
// whose driver gives the port's status register as it reads, and a USB printer
// (/dev/usb/lpN), whose driver gives the USB printer class's port status.
enum class PrinterDevice { kNone, kParallel, kUsb };

PrinterDevice PrinterDeviceOf(std::string_view target);

// The byte the PC's status port would read for the status the device gave: busy (bit 7, 0
// when busy), acknowledge (bit 6, active low), paper out (bit 5), selected (bit 4), error
// (bit 3, active low); the unused bits 0 to 2 read 1. What a USB printer cannot tell (busy,
// acknowledge) reads as idle.
int PcStatusByte(PrinterDevice device, int deviceStatus);

// The status an open printer device gives (LPGETSTATUS), or nullopt when it cannot tell.
std::optional<int> AskDeviceStatus(int fd);

// The PC's status byte for the printer device at target, asked through fd when the program
// holds it open already (the drivers let only one open at a time), else opened for the
// question; nullopt when the target is no printer device or the device cannot tell.
std::optional<int> PrinterDeviceStatus(std::string_view target, std::optional<int> openFd);

}  // namespace kestovar
