#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "drawing/drawing_options.h"
#include "drawing/sheet_layout.h"
#include "platform/host_services.h"

namespace kestovar {

// The output cannot take more: a file that cannot be written, a drawing that cannot be made.
struct OutputFailure {
  std::string message;
};

// Where the labels of a batch go, one label job after another.
class LabelOutput {
 public:
  virtual ~LabelOutput() = default;
  // The printer stream of one labelled diskette. Throws OutputFailure.
  virtual void Add(const Bytes& stream) = 0;
  // Makes the output whole; throws OutputFailure. An output dropped without Finish, or whose
  // Finish failed, leaves no file of its own behind, and an earlier file of its name as it was.
  virtual void Finish() = 0;
};

// How a drawn output draws its labels, besides the sheet.
struct LabelDrawing {
  bool outline = false;
  drawing::Look look = drawing::Look::kFont;
  int firstPlace = 1;  // of the first sheet, from 1
  drawing::SheetOffset offset;
};

struct OpenedOutput {
  std::unique_ptr<LabelOutput> output;
  std::string error;  // one line; empty when the output is open
};

// The kind of output the name asks for, opened before any label is made, so that an output
// that cannot be written is found while nothing has been written. printerType (1 to 4) says
// how a drawing reads the streams; a drawing without a sheet is on the strip, and a stream
// output with one is refused.
OpenedOutput OpenLabelOutput(const std::filesystem::path& path,
                             const std::optional<drawing::SheetLayout>& sheet, int printerType,
                             const LabelDrawing& drawing = {});

}  // namespace kestovar
