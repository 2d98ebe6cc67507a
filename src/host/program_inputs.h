#pragma once

#include "files/run_inputs.h"
#include "host/host_options.h"

namespace kestovar {

// What the program reads, that no printer of it may write over: the drives that are images or
// devices, and the files of its own data folder (drive C's INITIAL2 and help), but for the
// files its printers write into.
RunInputs ProgramInputs(const MachineSetup& setup);

}  // namespace kestovar
