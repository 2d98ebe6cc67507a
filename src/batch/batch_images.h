#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "files/run_inputs.h"

namespace kestovar {

// The images given and those the --files-from list names after them, each checked to be
// there and to be no output of the batch; a refused output is refused here too, before
// anything is made. Throws BadArguments.
// Names as strings, which a list of a million takes far less memory for than paths.
std::vector<std::string> BatchImages(const BatchOptions& options,
                                     const BatchEnvironment& environment);

// What the batch reads, never written over: its images, its list, its parameter file.
RunInputs BatchInputs(const BatchOptions& options, const BatchEnvironment& environment,
                      const std::vector<std::string>& images);

// Whether the two are one file.
bool SameStatus(const struct stat& a, const struct stat& b);

}  // namespace kestovar
