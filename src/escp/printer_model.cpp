/*
 * Maps a printer type to its pins and line-spacing unit; 2160 divides evenly into 15, 12 or 10.
 */
#include "escp/printer_model.h"

#include "escp/page_model.h"

namespace kestovar::escp {

PrinterModel ModelOfType(int printerType) {
  switch (printerType) {
    case 2:
      return {9, kPaperUnitsPerInch / 144};
    case 4:
      return {24, kPaperUnitsPerInch / 180};
    default:
      return {9, kPaperUnitsPerInch / 216};
  }
}

}  // namespace kestovar::escp
