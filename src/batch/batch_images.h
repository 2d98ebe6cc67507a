#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_run.h"

namespace kestovar {

// The images given and those the --files-from list names after them, each checked to be
// there and to be no output of the batch; a refused output is refused here too, before
// anything is made. Throws BadArguments.
std::vector<std::filesystem::path> BatchImages(const BatchOptions& options,
                                               const BatchEnvironment& environment);

// Whether the two are one file.
bool SameStatus(const struct stat& a, const struct stat& b);

}  // namespace kestovar
