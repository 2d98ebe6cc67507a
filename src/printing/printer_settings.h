#pragma once

#include "printing/printer_codes.h"

namespace kestovar {

// What the labels are printed with: the printer type's codes, the numbers derived from the
// parameters at each pass, and the status last read from the printer's port.
struct PrinterSettings {
  PrinterCodes codes;
  int HorizontalTab = 0;
  int ReadyFlagValue = 0;
  int PrinterStatus = 0;
};

}  // namespace kestovar
