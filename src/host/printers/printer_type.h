#pragma once

#include <functional>

#include "platform/text.h"

namespace kestovar {

// The printer type in force (1 to 4), asked each time the printer's channel is opened.
using PrinterTypeSource = std::function<int()>;
// The horizontal tab in force, asked likewise: the labels stand where it puts the print.
using TabSource = std::function<int()>;

// "1" to "4" as the parameter file holds them; any other text is type 1, whose line spacing
// a printer never set up by the program (spacing 0) shows just the same.
int PrinterTypeNumber(const Text& printerTypeParam);

}  // namespace kestovar
