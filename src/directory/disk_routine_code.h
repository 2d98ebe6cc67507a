#pragma once

#include <array>

namespace kestovar {

// Fills the 41 words of the drive routine from its data records, in order. The words are
// loaded and addressed as ever but never run: DiskRoutine does their work on the drive service.
void LoadDiskRoutineCode(std::array<int, 41>& code);

}  // namespace kestovar
