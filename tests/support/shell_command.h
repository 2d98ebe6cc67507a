#pragma once

#include <string>

namespace kestovar::testing {

struct CommandResult {
  int status = -1;  // the exit status; -1 when the command could not run or was killed
  std::string output;
};

// Runs a line of /bin/sh and collects its standard output.
CommandResult RunShellCommand(const std::string& command);

}  // namespace kestovar::testing
