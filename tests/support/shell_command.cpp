/*
 * Runs a command line through popen, reads its output to the end so that the child is not left
 * waiting on a full pipe, then takes the exit status from pclose.
 */
#include "support/shell_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace kestovar::testing {

CommandResult RunShellCommand(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.output.append(buffer, count);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace kestovar::testing
