/*
 * Reads a one-digit printer type: "3" gives 3, "12" gives 1.
 */
#include "host/printers/printer_type.h"

namespace kestovar {

int PrinterTypeNumber(const Text& printerTypeParam) {
  if (printerTypeParam.size() == 1 && printerTypeParam[0] >= '1' && printerTypeParam[0] <= '4') {
    return printerTypeParam[0] - '0';
  }
  return 1;
}

}  // namespace kestovar
