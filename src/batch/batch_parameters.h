#pragma once

#include <memory>
#include <string>

#include "batch/image_job.h"
#include "platform/host_services.h"

namespace kestovar {

struct BatchParameters {
  ParameterSet parameters;
  PrinterCodes codes;
  std::string error;  // one line: why the file cannot serve a batch; empty when it can
};

// The parameter file, read by the program's own loading, corrected and its printer codes set
// as at start-up. fileName names the file in the messages.
BatchParameters ReadBatchParameters(std::unique_ptr<ByteSource> file, const std::string& fileName);

}  // namespace kestovar
