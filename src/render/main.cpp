#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "drawing/drawing_error.h"
#include "drawing/label_document.h"
#include "drawing/output_format.h"
#include "drawing/replacing_picture.h"
#include "files/input_file.h"
#include "files/run_inputs.h"
#include "host/command_line/complaint.h"
#include "host/command_line/ending_signals.h"
#include "host/command_line/exit_status.h"
#include "render/diskette_refusal.h"
#include "render/render_arguments.h"
#include "render/stream_setup.h"

namespace {

using namespace kestovar;

constexpr std::string_view kCommand = "kestovar-render";

// The stream to draw, read whole, its file added to the inputs, which are never drawn over
// whatever name leads to them; nullopt, said, when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadStream(const std::filesystem::path& path,
                                                    RunInputs& inputs) {
  const InputFile input = OpenInputFile(path);
  if (!input.file.Valid()) {
    Complain(kCommand, "cannot read " + input.refusal);
    return std::nullopt;
  }
  std::string text;
  if (const int error = ReadToEnd(input.file.Get(), text)) {
    Complain(kCommand, "cannot read " + path.string() + ": " + std::strerror(error));
    return std::nullopt;
  }
  if (struct stat status{}; ::fstat(input.file.Get(), &status) == 0) inputs.Add(status);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

void WarnOfDrawing(int skipped, int outside) {
  if (skipped > 0) {
    Complain(kCommand, "warning: skipped " + std::to_string(skipped) +
                           (skipped == 1 ? " command or code" : " commands and codes") +
                           " that draw nothing here");
  }
  if (outside > 0) {
    Complain(kCommand,
             "warning: " + std::to_string(outside) +
                 (outside == 1 ? " character reaches past the edge of its label and is"
                               : " characters reach past the edge of their label and are") +
                 " cut there (see --tab)");
  }
}

// The type given, else the one the stream's line spacings fit; type 1, said in a warning,
// when they fit none or several.
int PrinterType(const render::RenderArguments& arguments, const render::StreamSetup& setup) {
  if (arguments.printerType) return *arguments.printerType;
  if (setup.types.size() == 1) return setup.types.front();
  if (setup.spacingsSet) {
    std::string fits = "no printer type";
    for (std::size_t i = 0; i < setup.types.size(); ++i) {
      fits = (i == 0 ? "printer types " : fits + (i + 1 == setup.types.size() ? " and " : ", ")) +
             std::to_string(setup.types[i]);
    }
    Complain(kCommand, "warning: the stream's line spacings fit " + fits +
                           ": drawn as type 1 (--type N chooses)");
  }
  return 1;
}

// The exit status of what the arguments ask for besides a drawing: the help, the version or
// the list of stocks; nothing when they ask for a drawing.
std::optional<int> AnswerBesidesDrawing(const render::RenderArguments& arguments) {
  if (arguments.help) {
    std::fputs(render::RenderHelpText().c_str(), stdout);
    return 0;
  }
  if (arguments.version) {
    std::puts("kestovar-render " KESTOVAR_VERSION);
    return 0;
  }
  if (!arguments.sheet.List()) return std::nullopt;
  const std::string problem = PrintSheetList();
  if (!problem.empty()) Complain(kCommand, problem);
  return problem.empty() ? 0 : kExitFailure;
}

// Why the picture is not drawn at all: an output that is not to be replaced, or a diskette
// given as the stream. Empty when it is drawn.
std::string Refusal(const render::RenderArguments& arguments, drawing::OutputFormat format,
                    const RunInputs& inputs, std::span<const std::uint8_t> bytes) {
  std::string refusal = drawing::RefusalToReplacePicture(arguments.output, format, inputs).line;
  if (refusal.empty()) refusal = render::DisketteRefusal(bytes, arguments.input.string());
  return refusal;
}

int Main(const std::vector<std::string>& argv) {
  const render::ParsedArguments parsed = render::ParseRenderArguments(argv);
  if (!parsed.error.empty()) {
    Complain(kCommand, parsed.error + " (see kestovar-render --help)");
    return kExitBadUsage;
  }
  const render::RenderArguments& arguments = parsed.arguments;
  if (const std::optional<int> answered = AnswerBesidesDrawing(arguments)) return *answered;
  RunInputs inputs;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadStream(arguments.input, inputs);
  if (!bytes) return kExitFailure;
  const drawing::OutputFormat format = *drawing::FormatOfPath(arguments.output);
  if (const std::string refusal = Refusal(arguments, format, inputs, *bytes); !refusal.empty()) {
    Complain(kCommand, refusal);
    return kExitBadUsage;
  }
  const render::StreamSetup setup = render::ReadStreamSetup(*bytes);
  const int printerType = PrinterType(arguments, setup);
  // The earlier picture of that name stays until the new one is complete.
  drawing::ReplacingPicture picture(arguments.output, format, inputs);
  int skipped = 0;
  int outside = 0;
  try {
    drawing::LabelDocument document(picture, format, arguments.drawing);
    document.AddStream(*bytes, printerType, arguments.tab.value_or(setup.tab));
    document.Close();
    if (const std::error_code failure = picture.Commit(static_cast<int>(document.Files().size()))) {
      Complain(kCommand, "cannot write " + arguments.output.string() + ": " + failure.message());
      return kExitFailure;
    }
    skipped = document.SkippedCommands();
    outside = document.CharactersOutside();
  } catch (const drawing::DrawingError& failure) {
    Complain(kCommand, failure.what());
    return kExitFailure;
  }
  WarnOfDrawing(skipped, outside);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A drawing stopped part way leaves no half-drawn picture behind.
  kestovar::RemoveTemporariesOnEndingSignals();
  try {
    return Main(std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception& failure) {
    Complain(kCommand, failure.what());
  }
  return kExitFailure;
}
