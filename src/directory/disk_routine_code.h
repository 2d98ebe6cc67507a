#pragma once

#include <array>

namespace kestovar {

// Fills the 41 words of the drive routine from its data records, in order.
void LoadDiskRoutineCode(std::array<int, 41>& code);

}  // namespace kestovar
