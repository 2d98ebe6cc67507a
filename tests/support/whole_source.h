#pragma once

#include <memory>
#include <string>

#include "platform/host_services.h"

namespace kestovar::testing {

// All that an opened file holds, read a few bytes at a time as the program would.
std::string WholeSource(const std::unique_ptr<ByteSource>& source);

}  // namespace kestovar::testing
