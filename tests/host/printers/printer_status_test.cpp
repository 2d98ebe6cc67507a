/*
 * Checks how a printer's own status becomes the byte a PC program reads, and which targets can
 * give a status at all. Tables drive the first two tests, through PcStatusByte and
 * PrinterDeviceOf; the last asks whole PrinterTargets objects and expects no answer where no
 * printer device can be reached.
 */
#include "host/printers/printer_status.h"

#include <gtest/gtest.h>

#include "host/printers/printer_targets.h"
#include "support/temp_folder.h"

namespace kestovar {
namespace {

// In the parallel rows the low three bits come out set and the rest pass through: 0x58 gives 0x5F,
// 95. In the USB rows only bits 3 to 5 count and the others come out set: 0x30 gives 0xF7, 247.
TEST(PrinterStatus, DeviceStatusAsThePcsStatusByte) {
  const struct {
    const char* what;
    PrinterDevice device;
    int status;  // as LPGETSTATUS gives it
    int pc;
  } cases[] = {
      {"parallel: ready", PrinterDevice::kParallel, 0xDF, 223},
      {"parallel: ready, unused bits 0", PrinterDevice::kParallel, 0xD8, 223},
      {"parallel: busy", PrinterDevice::kParallel, 0x58, 95},
      {"parallel: acknowledging", PrinterDevice::kParallel, 0x98, 159},
      {"parallel: paper out", PrinterDevice::kParallel, 0x70, 119},
      {"parallel: off line", PrinterDevice::kParallel, 0x40, 71},
      {"parallel: nothing connected", PrinterDevice::kParallel, 0x7F, 127},
      {"usb: ready", PrinterDevice::kUsb, 0x18, 223},
      {"usb: paper empty", PrinterDevice::kUsb, 0x30, 247},
      {"usb: not selected", PrinterDevice::kUsb, 0x08, 207},
      {"usb: error", PrinterDevice::kUsb, 0x10, 215},
      {"usb: reserved bits say nothing", PrinterDevice::kUsb, 0xC7 | 0x18, 223},
      {"usb: all clear", PrinterDevice::kUsb, 0x00, 199},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PcStatusByte(c.device, c.status), c.pc);
  }
}

// The whole path has to match, with at least one digit after lp and nothing behind it.
TEST(PrinterStatus, OnlyPrinterDevicesCanTell) {
  const struct {
    const char* target;
    PrinterDevice device;
  } cases[] = {
      {"/dev/lp0", PrinterDevice::kParallel}, {"/dev/lp12", PrinterDevice::kParallel},
      {"/dev/usb/lp0", PrinterDevice::kUsb},  {"/dev/usb/lp3", PrinterDevice::kUsb},
      {"/dev/lp", PrinterDevice::kNone},      {"/dev/lpx", PrinterDevice::kNone},
      {"/dev/lp0/x", PrinterDevice::kNone},   {"/dev/usb/lp", PrinterDevice::kNone},
      {"/tmp/lp0", PrinterDevice::kNone},     {"|lp -d office", PrinterDevice::kNone},
      {"/dev/ttyS0", PrinterDevice::kNone},   {"lpt1.prn", PrinterDevice::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(PrinterDeviceOf(c.target), c.device) << c.target;
}

TEST(PrinterStatus, ADeviceThatCannotTellLeavesTheConfiguredAnswer) {
  testing::TempFolder folder;
  folder.Write("lpt1.prn", "");
  // A file cannot tell; a printer device that is not there cannot either.
  PrinterTargets printers({{1, (folder / "lpt1.prn").string()}, {2, "/dev/usb/lp987"}});
  EXPECT_FALSE(printers.DeviceStatus(1));
  EXPECT_FALSE(printers.DeviceStatus(2));
  // Port 3 has no entry in the map, which must read as no answer too.
  EXPECT_FALSE(printers.DeviceStatus(3));
  EXPECT_FALSE(PrinterDeviceStatus("/dev/null", std::nullopt));
}

}  // namespace
}  // namespace kestovar
