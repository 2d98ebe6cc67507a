#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "host/io/unique_fd.h"
#include "platform/host_services.h"

namespace kestovar {

// A printer behind a path: a device (or a pipe) is written as it is; a regular file, created
// when missing, receives every job at its end and is never truncated. A device that takes no
// bytes for the limit fails with failure 24. Throws HostFailure. descriptor, when given, is
// made to watch the open descriptor for as long as the sink has it.
std::unique_ptr<ByteSink> OpenPathPrinter(const std::string& path, std::chrono::milliseconds limit,
                                          std::weak_ptr<const UniqueFd>* descriptor = nullptr);

}  // namespace kestovar
