#pragma once

#include <string>

#include "batch/image_job.h"
#include "platform/host_services.h"

namespace kestovar {

struct BatchParameters {
  ParameterSet parameters;
  PrinterCodes codes;
  std::string error;  // one line: why the file cannot serve a batch; empty when it can
};

// The parameter file's bytes, read by the program's own loading, and the printer codes set
// from them as at start-up. fileName names the file in the messages.
BatchParameters ReadBatchParameters(const Bytes& content, const std::string& fileName);

}  // namespace kestovar
