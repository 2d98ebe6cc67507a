#pragma once

#include <memory>
#include <string>

#include "platform/host_services.h"

namespace kestovar {

// A printer behind a path: a device (or a pipe) is written as it is; a regular file, created
// when missing, receives every job at its end and is never truncated. Throws HostFailure.
std::unique_ptr<ByteSink> OpenPathPrinter(const std::string& path);

}  // namespace kestovar
