#pragma once

#include "params/parameters.h"
#include "printing/printer_codes.h"
#include "ui/program.h"

namespace kestovar {

// The screen on which the five settings are changed by typing over them. It never returns:
// leaving it applies the new values and starts a new pass, saving them first on request.
[[noreturn]] void ParameterEditor(Program& program, Parameters& parameters, PrinterCodes& codes);

}  // namespace kestovar
