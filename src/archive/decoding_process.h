#pragma once

#include <optional>
#include <string>

#include "archive/sector_image.h"

namespace kestovar::archive {

// The decoding process's program: installed with the package's libraries, or in the build
// folder beside the programs, or one above the tests, benchmarks and fuzzers.
const std::string& DecodingProgram();

// The sectors that program decodes from the image file read at input (from its start), each of
// its numbers checked before it is believed; nullopt when the file is of none of its kinds.
// Throws fat::Error: kDamaged for a file it cannot decode, for a process that crashed, hung or
// was ended by its confinement, and for a result that does not add up; kNotFat for a file
// that holds no diskette of a PC's geometry; kUnreadable when no process can be started or
// confined.
std::optional<SectorImage> DecodeInProcess(const std::string& program, int input);

}  // namespace kestovar::archive
