#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "files/retrying_calls.h"
#include "platform/host_services.h"

namespace kestovar {

// As WriteAll, for a descriptor in non-blocking mode: ETIMEDOUT when it takes no byte for
// the given time.
int WriteAllWithin(int fd, std::span<const std::uint8_t> bytes, std::chrono::milliseconds limit);

// Waits until fd can be read (a pidfd: until its process has exited); false after limit.
bool WaitReadable(int fd, std::chrono::milliseconds limit);

}  // namespace kestovar
