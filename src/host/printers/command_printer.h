#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/host_services.h"

namespace kestovar {

// A printer that is a command line run by /bin/sh, receiving the bytes on its standard input.
// Its output goes to /dev/null and its standard error to a file in memory, so that neither
// can disturb the screen. Close waits for it and fails when it exits with a status other than
// 0. A command that takes no bytes, or does not exit, for the limit is ended with its process
// group: failure 24. Throws HostFailure; when the command has failed, its note is the last
// line the command wrote on its standard error, made fit for one line of the screen.
std::unique_ptr<ByteSink> StartCommandPrinter(const std::string& commandLine,
                                              std::chrono::milliseconds limit);

}  // namespace kestovar
