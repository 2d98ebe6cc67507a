#pragma once

namespace kestovar {

// The channel every file of the program is opened on, one at a time: the parameter file, the
// help files and the printer port.
inline constexpr int kFileChannel = 1;

}  // namespace kestovar
