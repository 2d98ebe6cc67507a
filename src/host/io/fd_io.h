#pragma once

#include <cstdint>
#include <span>

#include "platform/host_services.h"

namespace kestovar {

// Both return 0 when done, or the errno of the failure; interrupted calls are repeated.
int WriteAll(int fd, std::span<const std::uint8_t> bytes);
int ReadAll(int fd, Bytes& content);

}  // namespace kestovar
