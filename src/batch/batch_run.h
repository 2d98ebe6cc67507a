#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestovar {

// What kestovar-batch is given besides its arguments.
struct BatchEnvironment {
  std::ostream& report;           // the summary
  int reportDescriptor = -1;      // what report writes to, when it is a file descriptor
  std::ostream& errors;           // bad arguments
  std::istream* input = nullptr;  // standard input, for --files-from -
  std::ostream* progress;         // the progress line; null when it is no terminal
  int progressColumns = 80;       // that terminal's width
  int progressDescriptor = -1;    // and its descriptor
  std::optional<std::filesystem::path> dataFolder;  // the program's per-user folder
  std::filesystem::path shippedData;  // what that folder is given when new; empty: nothing
  int cores = 1;
};

// The whole command: arguments[0] is its name. Returns the exit status: 0 when every image
// was labelled, 1 when some were refused or the output failed (the batch stops at that
// failure), 2 for bad arguments (nothing written then).
int RunBatchCommand(const std::vector<std::string>& arguments, const BatchEnvironment& environment);

}  // namespace kestovar
