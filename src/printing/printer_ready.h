#pragma once

#include "platform/platform.h"
#include "printing/printer_settings.h"

namespace kestovar {

// Waits, with a flickering message on row 25, until the printer status equals ReadyFlagValue,
// then sends the printer type's start sequences on channel 1. A ReadyFlagValue of 0 skips
// it all. Esc or X gives up: channel 1 is closed and RestartCycle thrown.
void CheckPrinterReady(Platform& platform, PrinterSettings& printer);

}  // namespace kestovar
