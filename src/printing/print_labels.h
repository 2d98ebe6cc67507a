#pragma once

#include "printing/label_job.h"
#include "printing/printer_settings.h"
#include "ui/program.h"

namespace kestovar {

// Prints the captured names on one to three labels on the printer PortParam names, and offers
// to print them again. Never returns: it ends in RestartCycle.
[[noreturn]] void PrintLabels(Program& program, const LabelJob& job, PrinterSettings& printer,
                              const Text& portParam);

}  // namespace kestovar
