#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/run_inputs.h"

namespace kestovar {

// The descriptor an output name stands for: "-" is standard output; /dev/stdout, /dev/stderr,
// /dev/fd/N and /proc/self/fd/N, or a link to one, are the descriptor they name. nullopt for
// any other name.
std::optional<int> DescriptorNamed(const std::filesystem::path& path);

// What the output is, as stat gives it: a descriptor's open file, or the file of the name with
// its links followed; nullopt when there is none yet (or the descriptor is not open).
std::optional<struct stat> OutputStatus(const std::filesystem::path& path);

// Why the labels may not go to this output, in one line; empty when they may. Never a name
// with an image's or an archive's extension, nor a target CheckTarget refuses (a descriptor's
// file: one that holds a diskette or that the run reads).
std::string OutputRefusal(const std::filesystem::path& path, const RunInputs& inputs);

}  // namespace kestovar
