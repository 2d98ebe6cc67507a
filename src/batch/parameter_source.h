#pragma once

#include "batch/batch_options.h"
#include "batch/batch_parameters.h"
#include "batch/batch_run.h"

namespace kestovar {

// The parameters the labels are made with: --params' file, or the program's own INITIAL2 in
// its data folder, found and seeded as the program finds it on its drive C. Throws
// BadArguments.
BatchParameters BatchParametersOf(const BatchOptions& options, const BatchEnvironment& environment);

}  // namespace kestovar
