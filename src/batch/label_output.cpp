#include "batch/label_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "drawing/drawing_error.h"
#include "drawing/label_document.h"
#include "drawing/output_format.h"
#include "drawing/replacing_picture.h"
#include "drawing/sheet_layout.h"
#include "host/drives/replacing_file_sink.h"
#include "host/io/unique_fd.h"
#include "host/printers/path_printer.h"
#include "host/printers/printer_targets.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

// The printer's byte stream, the diskettes' streams one after another.
class StreamOutput : public LabelOutput {
 public:
  explicit StreamOutput(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

  void Add(const Bytes& stream) override {
    Guarded([&] { sink_->Write(stream); });
  }
  void Finish() override {
    Guarded([&] { sink_->Close(); });
  }

 private:
  template <typename F>
  static void Guarded(F&& write) {
    try {
      write();
    } catch (const HostFailure& failure) {
      throw OutputFailure{std::string(FailureMessage(failure.number))};
    }
  }

  std::unique_ptr<ByteSink> sink_;
};

// The labels drawn on pages, each page written as soon as its last label is there, into
// temporary files that take the place of an earlier output only once the batch is complete.
class DrawnOutput : public LabelOutput {
 public:
  // Throws OutputFailure.
  DrawnOutput(const fs::path& path, drawing::OutputFormat format,
              const drawing::DrawingOptions& options, int printerType, int firstPlace)
      : picture_(path, format), printerType_(printerType) {
    Guarded([&] {
      document_ = std::make_unique<drawing::LabelDocument>(picture_.Temporary(), format, options);
      document_->SkipLabels(firstPlace - 1);
    });
  }

  void Add(const Bytes& stream) override {
    Guarded([&] { document_->AddStream(stream, printerType_); });
  }
  void Finish() override {
    Guarded([&] { document_->Close(); });
    const int pages = static_cast<int>(document_->Files().size());
    if (const std::error_code failure = picture_.Commit(pages)) {
      throw OutputFailure{failure.message()};
    }
  }

 private:
  template <typename F>
  void Guarded(F&& draw) {
    try {
      draw();
    } catch (const drawing::DrawingError& problem) {
      throw OutputFailure{picture_.Named(problem.what())};
    }
  }

  drawing::ReplacingPicture picture_;
  // Dropped before the picture, which removes what it wrote unless the batch was complete.
  std::unique_ptr<drawing::LabelDocument> document_;
  int printerType_;
};

std::string Problem(const fs::path& path, const std::string& what) {
  return path.string() + ": " + what;
}

// The folder a new output goes into, open; an empty descriptor and the problem otherwise.
std::pair<UniqueFd, std::string> OpenFolderOf(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd.Valid()) return {UniqueFd(), Problem(folder, std::strerror(errno))};
  return {std::move(folderFd), ""};
}

OpenedOutput OpenStreamOutput(const fs::path& path, bool exists, const struct stat& status) {
  try {
    // A printer device or a pipe takes the bytes as they come.
    if (exists && !S_ISREG(status.st_mode)) {
      return {
          std::make_unique<StreamOutput>(OpenPathPrinter(path.string(), PrinterTargets::kTimeout)),
          ""};
    }
    // Replaced by renaming: through a link, the file it points to.
    const fs::path file = drawing::LinkedFile(path);
    auto [folder, problem] = OpenFolderOf(file);
    if (!folder.Valid()) return {nullptr, problem};
    const std::optional<mode_t> mode =
        exists ? std::optional<mode_t>(status.st_mode & 07777) : std::nullopt;
    return {std::make_unique<StreamOutput>(
                ReplacingFileSink::Create(std::move(folder), file.filename().string(), mode)),
            ""};
  } catch (const HostFailure& failure) {
    return {nullptr, Problem(path, "cannot be written (" +
                                       std::string(FailureMessage(failure.number)) + ")")};
  }
}

OpenedOutput OpenDrawnOutput(const fs::path& path, drawing::OutputFormat format,
                             const drawing::SheetLayout& sheet, int printerType,
                             const LabelDrawing& drawing) {
  if (auto [folder, problem] = OpenFolderOf(path); !folder.Valid()) return {nullptr, problem};
  try {
    const drawing::DrawingOptions options{
        .sheet = sheet, .outline = drawing.outline, .look = drawing.look, .offset = drawing.offset};
    return {std::make_unique<DrawnOutput>(path, format, options, printerType, drawing.firstPlace),
            ""};
  } catch (const OutputFailure& failure) {
    return {nullptr, Problem(path, failure.message)};
  }
}

}  // namespace

OpenedOutput OpenLabelOutput(const fs::path& path, const std::optional<drawing::SheetLayout>& sheet,
                             int printerType, const LabelDrawing& drawing) {
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) return {nullptr, Problem(path, "is a folder")};
  if (const std::optional<drawing::OutputFormat> format = drawing::FormatOfPath(path)) {
    return OpenDrawnOutput(path, *format, sheet.value_or(drawing::StripLayout()), printerType,
                           drawing);
  }
  if (sheet) return {nullptr, "--sheet: a sheet layout is for .pdf, .png and .svg outputs"};
  return OpenStreamOutput(path, exists, status);
}

}  // namespace kestovar
