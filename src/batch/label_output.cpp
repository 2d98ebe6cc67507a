/*
 * Opens the place where a batch's labels go and writes them in one of three ways: straight into a
 * descriptor, into a file that replaces an earlier one, or drawn on pages. OpenLabelOutput settles
 * path, kind and sheet before it builds an output, and gives back either that output or a line
 * saying why not. After that the streams are added in order and Finish is called once, since the
 * replacing and drawn outputs deliver nothing before it. Failures while adding or finishing are
 * thrown as OutputFailure.
 */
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
#include "drawing/memory_pages.h"
#include "drawing/replacing_picture.h"
#include "files/linked_file.h"
#include "files/replacing_file.h"
#include "files/unique_fd.h"
#include "host/io/fd_io.h"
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
    // OpenNamedStream is the one that passes a limit. It opens the device with O_NONBLOCK, where a
    // busy printer makes a write fail at once with EAGAIN instead of waiting, so the writing needs
    // a time limit of its own.
    const int error = limit_.count() > 0 ? WriteAllWithin(descriptor_, stream, limit_)
                                         : WriteAll(descriptor_, stream);
    if (error != 0) throw OutputFailure{CannotWrite(name_, error)};
  }
  void Finish() override {
    // Closing is checked like a write, because a device may report only then that earlier bytes
    // were lost.
    if (const int error = owned_.Close()) throw OutputFailure{CannotWrite(name_, error)};
  }
  bool InPlace() const override { return true; }

 private:
  fs::path name_;
  int descriptor_;
  // When set, it holds the same descriptor number as descriptor_; it stays empty for a descriptor
  // the batch was given.
  UniqueFd owned_;  // a device the batch opened itself
  std::chrono::milliseconds limit_;
};

// The printer's stream into a file that takes the place of the earlier one at Finish.
class ReplacedStream : public LabelOutput {
 public:
  ReplacedStream(fs::path name, std::unique_ptr<ReplacingFile> file)
      : name_(std::move(name)), file_(std::move(file)) {}

  void Add(const Bytes& stream) override {
    // The bytes go to the ReplacingFile's own descriptor; the name sees none of them before
    // Commit.
    if (const int error = WriteAll(file_->Descriptor(), stream)) {
      throw OutputFailure{CannotWrite(name_, error)};
    }
  }
  void Finish() override {
    if (const int error = file_->Commit()) throw OutputFailure{CannotWrite(name_, error)};
  }
  bool InPlace() const override { return false; }

 private:
  fs::path name_;
  std::unique_ptr<ReplacingFile> file_;
};

// The labels drawn on pages, each page written as soon as its last label is there, into
// temporary files that take the place of an earlier output only once the batch is complete;
// or, for a descriptor, drawn in memory and sent to it whole once complete.
class DrawnOutput : public LabelOutput {
 public:
  // Throws OutputFailure.
  DrawnOutput(const fs::path& path, drawing::OutputFormat format,
              const drawing::DrawingOptions& options, int printerType, int firstPlace, int tab,
              const RunInputs& inputs, std::optional<int> descriptor = std::nullopt)
      : options_(options),
        printerType_(printerType),
        tab_(tab),
        descriptor_(descriptor),
        name_(path) {
    // Exactly one of memory_ and picture_ is set, and descriptor_ tells which. Finish and Send
    // rely on this when they use one of them without a test.
    if (descriptor) {
      memory_ = std::make_unique<drawing::MemoryPages>(path);
    } else {
      picture_ = std::make_unique<drawing::ReplacingPicture>(path, format, inputs);
    }
    // Guarded reads descriptor_ and name_ for its message, so both must be set in the initializer
    // list, before this call.
    Guarded([&] {
      drawing::PageFiles& pages = picture_ ? static_cast<drawing::PageFiles&>(*picture_) : *memory_;
      document_ = std::make_unique<drawing::LabelDocument>(pages, format, options);
      document_->ForgetStreamStarts();
      // Places count from 1: a first place of 4 skips three labels, and 1 skips none.
      document_->SkipLabels(firstPlace - 1);
    });
  }

  void Add(const Bytes& stream) override { AddReadAhead(stream, nullptr); }
  std::unique_ptr<drawing::StreamReadAhead> ReadAhead(const Bytes& stream) const override {
    // Uses only members that stay unchanged after construction and leaves the document alone,
    // which lets several threads read ahead while another one adds. The printer type and tab must
    // be the ones AddReadAhead passes, or what was read would not fit the drawing.
    std::optional<drawing::StreamReadAhead> ahead =
        drawing::ReadStreamAhead(stream, printerType_, tab_, options_);
    if (!ahead) return nullptr;
    return std::make_unique<drawing::StreamReadAhead>(std::move(*ahead));
  }
  void AddReadAhead(const Bytes& stream, drawing::StreamReadAhead* ahead) override {
    Guarded([&] { document_->AddStream(stream, printerType_, tab_, ahead); });
  }
  void Finish() override {
    // Closing may still write to the pages, so it comes before the files are counted, committed or
    // sent.
    Guarded([&] { document_->Close(); });
    if (descriptor_) return Send();
    const int pages = static_cast<int>(document_->Files().size());
    if (const std::error_code failure = picture_->Commit(pages)) {
      throw OutputFailure{CannotWrite(name_, failure.value())};
    }
  }
  // False for a descriptor too: nothing is sent to it before Finish, so labels added up to a
  // failure must not be reported as written.
  bool InPlace() const override { return false; }
  int CharactersOutside() const override { return document_->CharactersOutside(); }
  bool Drawn() const override { return true; }

 private:
  // Turns a DrawingError into the OutputFailure that callers catch, in the constructor as well as
  // later. For a descriptor the message gets the output's name put before it; otherwise the
  // drawing's own text is passed on as it is.
  template <typename F>
  void Guarded(F&& draw) {
    try {
      draw();
    } catch (const drawing::DrawingError& problem) {
      throw OutputFailure{descriptor_ ? "cannot draw the labels for " + name_.string() + ": " +
                                            problem.what()
                                      : std::string(problem.what())};
    }
  }

  // The one file of a PDF, to the descriptor.
  void Send() {
    std::string pdf;
    // The first file is the whole document here, because OpenLabelOutput lets no drawing format
    // but PDF go to a descriptor.
    Guarded([&] { pdf = memory_->Read(1); });
    const int error =
        WriteAll(*descriptor_, {reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size()});
    if (error != 0) throw OutputFailure{CannotWrite(name_, error)};
  }

  // The pages' files outlive the document that draws into them; without a Commit they go.
  std::unique_ptr<drawing::ReplacingPicture> picture_;
  std::unique_ptr<drawing::MemoryPages> memory_;
  drawing::DrawingOptions options_;  // the document's, for what is read ahead
  std::unique_ptr<drawing::LabelDocument> document_;
  int printerType_;
  int tab_;
  std::optional<int> descriptor_;
  fs::path name_;
};

std::string Problem(const fs::path& path, const std::string& what) {
  return path.string() + ": " + what;
}

// The folder a new output goes into; the problem when it cannot be opened.
std::string FolderProblem(const fs::path& path) {
  const fs::path file = LinkedFile(path);
  // A bare name such as labels.pdf has an empty parent path, which stands for the current folder.
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folderFd.Valid() ? "" : Problem(folder, std::strerror(errno));
}

OpenedOutput OpenNamedStream(const fs::path& path, const std::optional<struct stat>& status,
                             const RunInputs& inputs) {
  // A printer device or a pipe takes the bytes as they come; not blocking while opening: a
  // pipe that nobody reads fails at once instead of hanging.
  if (status && !S_ISREG(status->st_mode)) {
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal of the batch.
    UniqueFd device(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!device.Valid()) return {nullptr, Problem(path, std::strerror(errno))};
    // Taken before the call below, where the arguments are evaluated in no fixed order: once
    // device has been moved from, it could no longer give its number.
    const int descriptor = device.Get();
    return {std::make_unique<DescriptorStream>(path, descriptor, std::move(device),
                                               PrinterTargets::kTimeout),
            ""};
  }
  // Looked at before the file is made, so that a wrong folder is reported under the folder's own
  // name.
  if (std::string problem = FolderProblem(path); !problem.empty()) return {nullptr, problem};
  try {
    return {std::make_unique<ReplacedStream>(path, std::make_unique<ReplacingFile>(path, inputs)),
            ""};
  } catch (const TargetRefused& refused) {
    // A refusal brings its whole line with it, while the system error below brings just a code and
    // needs the path added.
    return {nullptr, refused.what()};
  } catch (const std::system_error& failure) {
    return {nullptr, CannotWrite(path, failure.code().value())};
  }
}

OpenedOutput OpenDrawnOutput(const fs::path& path, drawing::OutputFormat format,
                             const drawing::SheetLayout& sheet, int printerType,
                             const LabelDrawing& drawing, std::optional<int> descriptor,
                             const RunInputs& inputs) {
  const drawing::DrawingOptions options{.sheet = sheet,
                                        .outline = drawing.outline,
                                        .look = drawing.look,
                                        .threads = drawing.threads,
                                        .offset = drawing.offset};
  try {
    // A descriptor has no folder to look into and no earlier picture to replace, so it passes by
    // both checks below.
    if (descriptor) {
      return {std::make_unique<DrawnOutput>(path, format, options, printerType, drawing.firstPlace,
                                            drawing.tab, inputs, descriptor),
              ""};
    }
    if (std::string problem = FolderProblem(path); !problem.empty()) return {nullptr, problem};
    // Asked before the DrawnOutput is built, so that a refusal comes before any drawing is set up.
    if (const TargetRefusal refusal = drawing::RefusalToReplacePicture(path, format, inputs)) {
      return {nullptr, refusal.line};
    }
    return {std::make_unique<DrawnOutput>(path, format, options, printerType, drawing.firstPlace,
                                          drawing.tab, inputs),
            ""};
  } catch (const OutputFailure& failure) {
    // Thrown by the DrawnOutput constructor, whose first steps on the document already run under
    // Guarded.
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
  // Reached only by a value outside the three formats.
  return "";
}

}  // namespace

std::unique_ptr<drawing::StreamReadAhead> LabelOutput::ReadAhead(const Bytes&) const {
  return nullptr;
}

// An output that reads nothing ahead needs to define just Add; LabelAll can then call AddReadAhead
// on every output without asking its kind.
void LabelOutput::AddReadAhead(const Bytes& stream, drawing::StreamReadAhead*) { Add(stream); }

OpenedOutput OpenLabelOutput(const fs::path& path, const std::optional<OutputKind>& kind,
                             const std::optional<drawing::SheetLayout>& sheet, int printerType,
                             const LabelDrawing& drawing, const RunInputs& inputs) {
  if (std::string refusal = OutputRefusal(path, inputs); !refusal.empty()) {
    return {nullptr, refusal};
  }
  const std::optional<int> descriptor = DescriptorNamed(path);
  const std::optional<struct stat> status = OutputStatus(path);
  if (!descriptor && status && S_ISDIR(status->st_mode))
    return {nullptr, Problem(path, "is a folder")};
  // A descriptor's name says nothing about a format, so without --format it gets the printer's
  // stream.
  const std::optional<drawing::OutputFormat> named =
      descriptor ? std::nullopt : drawing::FormatOfPath(path);
  // With --format png, labels.pdf is refused because the two formats differ. When the printer's
  // stream is asked for, kind->drawing is empty and differs from every named format, so labels.pdf
  // is refused then as well. A name that tells no format goes with any kind.
  if (kind && named && kind->drawing != named) {
    return {nullptr, Problem(path, "the name of a " + FormatName(*named) + " file, not of the " +
                                       (kind->drawing ? FormatName(*kind->drawing) : "stream") +
                                       " --format asks for")};
  }
  // A kind that is given decides even when its drawing is empty: that means the stream, and the
  // name is not asked again.
  const std::optional<drawing::OutputFormat> format = kind ? kind->drawing : named;
  if (format) {
    if (descriptor && *format != drawing::OutputFormat::kPdf) {
      return {nullptr, Problem(path, "a " + FormatName(*format) +
                                         " is a file for each page and cannot go to a "
                                         "descriptor; give a file name, or --format pdf")};
    }
    return OpenDrawnOutput(path, *format, sheet.value_or(drawing::StripLayout()), printerType,
                           drawing, descriptor, inputs);
  }
  // Only a stream output gets this far, and it has no pages to lay out.
  if (sheet) return {nullptr, "--sheet: a sheet layout is for .pdf, .png and .svg outputs"};
  // Passed without an owner or a limit: the descriptor stays open after the batch, and writes to
  // it may wait as long as they need.
  if (descriptor) return {std::make_unique<DescriptorStream>(path, *descriptor), ""};
  return OpenNamedStream(path, status, inputs);
}

}  // namespace kestovar
