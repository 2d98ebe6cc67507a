#pragma once

#include "platform/platform.h"
#include "platform/text.h"

namespace kestovar {

// The control texts and line-spacing values of the printer type.
struct PrinterCodes {
  Text ScriptOff;
  Text CondensedOff;
  Text EmphasizedOn;
  Text DoubleStrikeOn;
  Text EmphasizedOff;
  Text CondensedOn;
  Text SuperscriptOn;
  Text TypeInit1;
  Text TypeInit2;
  int LineSpaceHead = 0;
  int LineSpaceTitle = 0;
  int LineSpaceNames = 0;
};

// Fills the codes for PrinterTypeParam "1" to "4"; any other type stops the program.
void SetPrinterCodes(Platform& platform, const Text& printerTypeParam, PrinterCodes& codes);

}  // namespace kestovar
