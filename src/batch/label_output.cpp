#include "batch/label_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "batch/output_target.h"
#include "drawing/drawing_error.h"
#include "drawing/label_document.h"
#include "drawing/replacing_picture.h"
#include "host/command_line/replaced_output.h"
#include "host/drives/replacing_file_sink.h"
#include "host/io/fd_io.h"
#include "host/io/unique_fd.h"
#include "host/printers/printer_targets.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

std::string CannotWrite(const fs::path& path, int error) {
  return "cannot write " + path.string() + ": " + std::strerror(error);
}

// The printer's stream into a descriptor as it stands: at its offset, in its mode (a file
// opened for appending is appended to), never closed by the batch.
class DescriptorStream : public LabelOutput {
 public:
  // limit: how long a device may take no byte; zero for a descriptor the batch was given.
  DescriptorStream(fs::path name, int descriptor, UniqueFd owned = {},
                   std::chrono::milliseconds limit = {})
      : name_(std::move(name)), descriptor_(descriptor), owned_(std::move(owned)), limit_(limit) {}

  void Add(const Bytes& stream) override {
    const int error = limit_.count() > 0 ? WriteAllWithin(descriptor_, stream, limit_)
                                         : WriteAll(descriptor_, stream);
    if (error != 0) throw OutputFailure{CannotWrite(name_, error)};
  }
  void Finish() override {
    if (const int error = owned_.Close()) throw OutputFailure{CannotWrite(name_, error)};
  }
  bool InPlace() const override { return true; }

 private:
  fs::path name_;
  int descriptor_;
  UniqueFd owned_;  // a device the batch opened itself
  std::chrono::milliseconds limit_;
};

// The printer's stream into a file that takes the place of the earlier one at Finish.
class ReplacedStream : public LabelOutput {
 public:
  ReplacedStream(fs::path name, std::unique_ptr<ReplacingFileSink> sink)
      : name_(std::move(name)), sink_(std::move(sink)) {}

  void Add(const Bytes& stream) override {
    Guarded([&] { sink_->Write(stream); });
  }
  void Finish() override {
    Guarded([&] { sink_->Close(); });
  }
  bool InPlace() const override { return false; }

 private:
  template <typename F>
  void Guarded(F&& write) {
    try {
      write();
    } catch (const HostFailure&) {
      throw OutputFailure{CannotWrite(name_, sink_->HostError())};
    }
  }

  fs::path name_;
  std::unique_ptr<ReplacingFileSink> sink_;
};

// The labels drawn on pages, each page written as soon as its last label is there, into
// temporary files that take the place of an earlier output only once the batch is complete;
// or, for a descriptor, sent to it whole once complete.
class DrawnOutput : public LabelOutput {
 public:
  // Throws OutputFailure.
  DrawnOutput(const fs::path& path, drawing::OutputFormat format,
              const drawing::DrawingOptions& options, int printerType, int firstPlace, int tab,
              std::optional<int> descriptor = std::nullopt, fs::path name = {})
      : picture_(path, format),
        options_(options),
        printerType_(printerType),
        tab_(tab),
        descriptor_(descriptor),
        name_(descriptor ? std::move(name) : fs::path(path)) {
    Guarded([&] {
      document_ = std::make_unique<drawing::LabelDocument>(picture_.Temporary(), format, options);
      document_->SkipLabels(firstPlace - 1);
    });
  }

  void Add(const Bytes& stream) override { AddReadAhead(stream, nullptr); }
  std::unique_ptr<drawing::StreamReadAhead> ReadAhead(const Bytes& stream) const override {
    std::optional<drawing::StreamReadAhead> ahead =
        drawing::ReadStreamAhead(stream, printerType_, tab_, options_);
    if (!ahead) return nullptr;
    return std::make_unique<drawing::StreamReadAhead>(std::move(*ahead));
  }
  void AddReadAhead(const Bytes& stream, drawing::StreamReadAhead* ahead) override {
    Guarded([&] { document_->AddStream(stream, printerType_, tab_, ahead); });
  }
  void Finish() override {
    Guarded([&] { document_->Close(); });
    if (descriptor_) return Send();
    const int pages = static_cast<int>(document_->Files().size());
    if (const std::error_code failure = picture_.Commit(pages)) {
      throw OutputFailure{CannotWrite(name_, failure.value())};
    }
  }
  bool InPlace() const override { return false; }
  int CharactersOutside() const override { return document_->CharactersOutside(); }
  bool Drawn() const override { return true; }

 private:
  template <typename F>
  void Guarded(F&& draw) {
    try {
      draw();
    } catch (const drawing::DrawingError& problem) {
      throw OutputFailure{descriptor_ ? "cannot draw the labels for " + name_.string() + ": " +
                                            problem.what()
                                      : picture_.Named(problem.what())};
    }
  }

  // The one file of a PDF, to the descriptor.
  void Send() {
    UniqueFd file(::open(picture_.Temporary().c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) throw OutputFailure{CannotWrite(name_, errno)};
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
      const ssize_t count = ::read(file.Get(), buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) throw OutputFailure{CannotWrite(name_, errno)};
      if (count == 0) return;
      const int error = WriteAll(*descriptor_, {buffer.data(), static_cast<std::size_t>(count)});
      if (error != 0) throw OutputFailure{CannotWrite(name_, error)};
    }
  }

  drawing::ReplacingPicture picture_;
  drawing::DrawingOptions options_;  // the document's, for what is read ahead
  // Dropped before the picture, which removes what it wrote unless it was committed.
  std::unique_ptr<drawing::LabelDocument> document_;
  int printerType_;
  int tab_;
  std::optional<int> descriptor_;
  fs::path name_;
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

OpenedOutput OpenNamedStream(const fs::path& path, const std::optional<struct stat>& status) {
  // A printer device or a pipe takes the bytes as they come; not blocking while opening: a
  // pipe that nobody reads fails at once instead of hanging.
  if (status && !S_ISREG(status->st_mode)) {
    UniqueFd device(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!device.Valid()) return {nullptr, Problem(path, std::strerror(errno))};
    const int descriptor = device.Get();
    return {std::make_unique<DescriptorStream>(path, descriptor, std::move(device),
                                               PrinterTargets::kTimeout),
            ""};
  }
  // Replaced by renaming: through a link, the file it points to.
  const fs::path file = drawing::LinkedFile(path);
  auto [folder, problem] = OpenFolderOf(file);
  if (!folder.Valid()) return {nullptr, problem};
  const std::optional<mode_t> mode =
      status ? std::optional<mode_t>(status->st_mode & 07777) : std::nullopt;
  try {
    return {std::make_unique<ReplacedStream>(
                path, ReplacingFileSink::Open(std::move(folder), file.filename().string(), mode)),
            ""};
  } catch (const std::system_error& failure) {
    return {nullptr, CannotWrite(path, failure.code().value())};
  }
}

OpenedOutput OpenDrawnOutput(const fs::path& path, drawing::OutputFormat format,
                             const drawing::SheetLayout& sheet, int printerType,
                             const LabelDrawing& drawing, std::optional<int> descriptor) {
  const drawing::DrawingOptions options{.sheet = sheet,
                                        .outline = drawing.outline,
                                        .look = drawing.look,
                                        .threads = drawing.threads,
                                        .offset = drawing.offset};
  try {
    if (descriptor) {
      // Drawn beside nothing of the user's; the name only places the temporary file.
      const fs::path place = fs::temp_directory_path() / "labels.pdf";
      return {std::make_unique<DrawnOutput>(place, format, options, printerType, drawing.firstPlace,
                                            drawing.tab, descriptor, path),
              ""};
    }
    if (auto [folder, problem] = OpenFolderOf(path); !folder.Valid()) return {nullptr, problem};
    if (std::string refusal = ReplacedPictureRefusal(path, format); !refusal.empty()) {
      return {nullptr, refusal};
    }
    return {std::make_unique<DrawnOutput>(path, format, options, printerType, drawing.firstPlace,
                                          drawing.tab),
            ""};
  } catch (const OutputFailure& failure) {
    return {nullptr, failure.message};
  } catch (const fs::filesystem_error& failure) {
    return {nullptr, Problem(path, failure.code().message())};
  }
}

std::string FormatName(drawing::OutputFormat format) {
  switch (format) {
    case drawing::OutputFormat::kPdf:
      return "PDF";
    case drawing::OutputFormat::kPng:
      return "PNG";
    case drawing::OutputFormat::kSvg:
      return "SVG";
  }
  return "";
}

}  // namespace

std::unique_ptr<drawing::StreamReadAhead> LabelOutput::ReadAhead(const Bytes&) const {
  return nullptr;
}

void LabelOutput::AddReadAhead(const Bytes& stream, drawing::StreamReadAhead*) { Add(stream); }

OpenedOutput OpenLabelOutput(const fs::path& path, const std::optional<OutputKind>& kind,
                             const std::optional<drawing::SheetLayout>& sheet, int printerType,
                             const LabelDrawing& drawing) {
  if (std::string refusal = OutputRefusal(path); !refusal.empty()) return {nullptr, refusal};
  const std::optional<int> descriptor = DescriptorNamed(path);
  const std::optional<struct stat> status = OutputStatus(path);
  if (!descriptor && status && S_ISDIR(status->st_mode))
    return {nullptr, Problem(path, "is a folder")};
  const std::optional<drawing::OutputFormat> named =
      descriptor ? std::nullopt : drawing::FormatOfPath(path);
  if (kind && named && kind->drawing != named) {
    return {nullptr, Problem(path, "the name of a " + FormatName(*named) + " file, not of the " +
                                       (kind->drawing ? FormatName(*kind->drawing) : "stream") +
                                       " --format asks for")};
  }
  const std::optional<drawing::OutputFormat> format = kind ? kind->drawing : named;
  if (format) {
    if (descriptor && *format != drawing::OutputFormat::kPdf) {
      return {nullptr, Problem(path, "a " + FormatName(*format) +
                                         " is a file for each page and cannot go to a "
                                         "descriptor; give a file name, or --format pdf")};
    }
    return OpenDrawnOutput(path, *format, sheet.value_or(drawing::StripLayout()), printerType,
                           drawing, descriptor);
  }
  if (sheet) return {nullptr, "--sheet: a sheet layout is for .pdf, .png and .svg outputs"};
  if (descriptor) return {std::make_unique<DescriptorStream>(path, *descriptor), ""};
  return OpenNamedStream(path, status);
}

}  // namespace kestovar
