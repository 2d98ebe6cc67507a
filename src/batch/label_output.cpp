#include "batch/label_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/drives/replacing_file_sink.h"
#include "host/io/unique_fd.h"
#include "host/printers/path_printer.h"
#include "host/printers/printer_targets.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

// The printer's byte stream, the diskettes' streams one after another.
class StreamOutput : public LabelOutput {
 public:
  explicit StreamOutput(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

  void Add(const Bytes& stream) override { sink_->Write(stream); }
  void Finish() override { sink_->Close(); }

 private:
  std::unique_ptr<ByteSink> sink_;
};

std::string Problem(const std::filesystem::path& path, const std::string& what) {
  return path.string() + ": " + what;
}

OpenedOutput OpenStreamOutput(const std::filesystem::path& path) {
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) return {nullptr, Problem(path, "is a folder")};
  try {
    // A printer device or a pipe takes the bytes as they come.
    if (exists && !S_ISREG(status.st_mode)) {
      return {
          std::make_unique<StreamOutput>(OpenPathPrinter(path.string(), PrinterTargets::kTimeout)),
          ""};
    }
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.Valid()) return {nullptr, Problem(folder, std::strerror(errno))};
    const std::optional<mode_t> mode =
        exists ? std::optional<mode_t>(status.st_mode & 07777) : std::nullopt;
    return {std::make_unique<StreamOutput>(
                ReplacingFileSink::Create(std::move(folderFd), path.filename().string(), mode)),
            ""};
  } catch (const HostFailure& failure) {
    return {nullptr, Problem(path, "cannot be written (" +
                                       std::string(FailureMessage(failure.number)) + ")")};
  }
}

}  // namespace

OpenedOutput OpenLabelOutput(const std::filesystem::path& path,
                             const std::optional<std::string>& sheet, int /*printerType*/) {
  const std::string extension = path.extension().string();
  if (extension == ".pdf" || extension == ".png" || extension == ".svg") {
    return {nullptr, Problem(path, "drawn label sheets are not available in this build")};
  }
  if (sheet) return {nullptr, "--sheet: a sheet layout is for .pdf, .png and .svg outputs"};
  return OpenStreamOutput(path);
}

}  // namespace kestovar
