#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "files/run_inputs.h"
#include "files/unique_fd.h"
#include "platform/host_services.h"

namespace kestovar {

// A printer behind a path: a character device (or a FIFO) is written as it is; a regular file,
// created when missing, receives every job at its end and is never truncated. What CheckTarget
// refuses for a stream is never written (a diskette image, an archive, an input, a read-only
// file). A device that takes no bytes for the limit fails with failure 24. Throws
// HostFailure. descriptor, when given, is made to watch the open descriptor for as long as
// the sink has it.
std::unique_ptr<ByteSink> OpenPathPrinter(const std::string& path, std::chrono::milliseconds limit,
                                          std::weak_ptr<const UniqueFd>* descriptor = nullptr,
                                          const RunInputs& inputs = {});

}  // namespace kestovar
