#pragma once

#include <cstdint>

#include "platform/host_services.h"

namespace kestovar {

// The free space figures DOS would report for a disk of these sizes: 512-byte sectors and
// cluster counts that fit its 16-bit words.
FreeSpace DosFreeSpace(std::uint64_t totalBytes, std::uint64_t availableBytes);

}  // namespace kestovar
