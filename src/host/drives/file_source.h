#pragma once

#include <memory>

#include "files/unique_fd.h"
#include "platform/host_services.h"

namespace kestovar {

// Reads an open host file as the program asks for its bytes. A failed read throws
// HostFailure as a drive's read fails.
std::unique_ptr<ByteSource> FileSource(UniqueFd file);

}  // namespace kestovar
