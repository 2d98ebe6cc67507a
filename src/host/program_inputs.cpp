/*
 * Collects the paths the run reads: first the drives that are not directories, then the regular
 * files directly in the data folder that are no printer's target.
 */
#include "host/program_inputs.h"

#include <sys/stat.h>

#include <algorithm>

namespace kestovar {

namespace fs = std::filesystem;

RunInputs ProgramInputs(const MachineSetup& setup) {
  RunInputs inputs;
  for (const auto& [letter, path] : setup.drives) {
    std::error_code error;
    if (!fs::is_directory(path, error)) inputs.Add(path);
  }
  if (!setup.dataFolder) return inputs;
  const auto printed = [&](const fs::path& file) {
    return std::ranges::any_of(setup.printers, [&](const auto& printer) {
      std::error_code error;
      // Compares the files themselves, not their names, so a link or a relative path matches too;
      // a target that does not exist gives an error and counts as no match.
      return fs::equivalent(printer.second, file, error);
    });
  };
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(*setup.dataFolder, error)) {
    std::error_code kind;
    if (entry.is_regular_file(kind) && !printed(entry.path())) inputs.Add(entry.path());
  }
  return inputs;
}

}  // namespace kestovar
