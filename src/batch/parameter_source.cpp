/*
 * Picks the parameter file, opens it and parses it, reporting the problems it meets on the way as
 * BadArguments. A --params file is read straight from the host. Otherwise the data folder is
 * seeded when there is shipped data, and INITIAL2 is opened through a drive C mapped onto that
 * folder.
 */
#include "batch/parameter_source.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "batch/bad_arguments.h"
#include "files/input_file.h"
#include "host/data_folder.h"
#include "host/drives/file_source.h"
#include "host/drives/host_drives.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

constexpr const char* kParameterFileName = "INITIAL2";

std::unique_ptr<ByteSource> HostFile(const fs::path& path) {
  // A device or a pipe may never end, and a folder has no text to read.
  InputFile input = OpenInputFile(path);
  if (!input.file.Valid()) throw BadArguments{input.refusal};
  return FileSource(std::move(input.file));
}

// The per-user parameter file, found as the program finds it on its drive C.
std::unique_ptr<ByteSource> OwnParameterFile(const BatchEnvironment& environment) {
  if (!environment.dataFolder) {
    throw BadArguments{
        "no folder for the program's data (set XDG_DATA_HOME or HOME), "
        "and no --params FILE"};
  }
  const fs::path& folder = *environment.dataFolder;
  if (!environment.shippedData.empty()) {
    // Seeding comes before the open, so that a file it puts there can be found; with no shipped
    // data the folder is used as it is.
    const std::string problem = SeedDataFolderProblem(folder, environment.shippedData);
    if (!problem.empty()) throw BadArguments{problem};
  }
  try {
    return HostDrives({{'C', folder}}, 'C').OpenFile(kParameterFileName);
  } catch (const HostFailure& failure) {
    // The failure carries a number, so the host path is added to tell the user which file is
    // meant.
    throw BadArguments{(folder / kParameterFileName).string() + ": " +
                       std::string(FailureMessage(failure.number))};
  }
}

}  // namespace

BatchParameters BatchParametersOf(const BatchOptions& options,
                                  const BatchEnvironment& environment) {
  std::unique_ptr<ByteSource> file =
      options.params ? HostFile(*options.params) : OwnParameterFile(environment);
  // The folder is present here because OwnParameterFile throws without one, so the file has to be
  // opened before the name is built.
  const std::string name = options.params ? options.params->string()
                                          : (*environment.dataFolder / kParameterFileName).string();
  BatchParameters parameters = ReadBatchParameters(std::move(file), name);
  if (!parameters.error.empty()) throw BadArguments{parameters.error};
  return parameters;
}

}  // namespace kestovar
