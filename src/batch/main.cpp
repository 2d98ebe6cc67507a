/*
 * Turns the process's surroundings into a BatchEnvironment and hands it, with the arguments, to
 * RunBatchCommand, whose return value becomes the exit status. Signal handling is set up before
 * anything else, and an exception that escapes the run ends in a complaint and the internal-error
 * status.
 */
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_run.h"
#include "host/command_line/complaint.h"
#include "host/command_line/ending_signals.h"
#include "host/command_line/exit_status.h"
#include "host/data_folder.h"
#include "host/shipped_data.h"

namespace {

int TerminalColumns(int fd) {
  winsize size{};
  // 80 stands in when the descriptor is no terminal, so that ioctl fails, or when the terminal
  // reports zero columns.
  return ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestovar;
  // A batch stopped part way leaves no temporary file behind, and a pipe that goes away is a
  // failed write, not the end.
  RemoveTemporariesOnEndingSignals();
  try {
    // Built inside the try, so that an exception while the folders are located is reported too.
    const BatchEnvironment environment{
        .report = std::cout,
        .reportDescriptor = STDOUT_FILENO,
        .errors = std::cerr,
        .input = &std::cin,
        .progress = isatty(STDERR_FILENO) ? &std::cerr : nullptr,
        .progressColumns = TerminalColumns(STDERR_FILENO),
        .progressDescriptor = STDERR_FILENO,
        .dataFolder = DataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
        .shippedData = ShippedDataFolder(OwnExecutable()),
        .cores = static_cast<int>(std::thread::hardware_concurrency()),
    };
    return RunBatchCommand(std::vector<std::string>(argv, argv + argc), environment);
  } catch (const std::exception& failure) {
    Complain("kestovar-batch", std::string("internal error: ") + failure.what());
  } catch (...) {
    Complain("kestovar-batch", "internal error");
  }
  return kExitInternalError;
}
