#pragma once

#include <sys/types.h>

#include <filesystem>

namespace kestovar::testing {

// How many files the process holds open in the folder that have no name there: temporary
// files being written, not yet put in place.
int UnnamedFilesOpen(pid_t process, const std::filesystem::path& folder);

}  // namespace kestovar::testing
