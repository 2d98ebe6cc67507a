#pragma once

#include "ui/program_state.h"

namespace kestovar {

// Fills PrinterCodes for PrinterTypeParam "1" to "4"; any other type stops the program.
void SetPrinterCodes(Program& program);

}  // namespace kestovar
