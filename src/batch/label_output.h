#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "drawing/drawing_options.h"
#include "drawing/output_format.h"
#include "drawing/sheet_layout.h"
#include "files/run_inputs.h"
#include "platform/host_services.h"

namespace kestovar::drawing {
struct StreamReadAhead;
}

namespace kestovar {

// The output cannot take more: a file that cannot be written, a drawing that cannot be made.
struct OutputFailure {
  std::string message;  // what failed and why: "cannot write OUT: No space left on device"
};

// The kind of output --format asks for: a drawing in that format, or the printer's stream.
struct OutputKind {
  std::optional<drawing::OutputFormat> drawing;
};

// Where the labels of a batch go, one label job after another.
class LabelOutput {
 public:
  virtual ~LabelOutput() = default;
  // The printer stream of one labelled diskette. Throws OutputFailure.
  virtual void Add(const Bytes& stream) = 0;
  // What a drawing reads of a stream before its turn, on the calling thread, so that the
  // streams of a batch are read side by side; nothing for an output that reads none.
  // Thread-safe.
  virtual std::unique_ptr<drawing::StreamReadAhead> ReadAhead(const Bytes& stream) const;
  // Add, given what ReadAhead returned for the stream (null: nothing), which it may use up.
  // Throws OutputFailure.
  virtual void AddReadAhead(const Bytes& stream, drawing::StreamReadAhead* ahead);
  // Makes the output whole; throws OutputFailure. An output dropped without Finish, or whose
  // Finish failed, leaves no file of its own behind, and an earlier file of its name as it was.
  virtual void Finish() = 0;
  // The characters of a drawing that reach past the edge of their label, cut there.
  virtual int CharactersOutside() const { return 0; }
  // Whether the labels are drawn on pages (a sheet's, or the strip's one a page).
  virtual bool Drawn() const { return false; }
  // Whether what Add takes has reached the output once Add returns (a stream to a descriptor,
  // a device or a pipe), or only with a Finish that succeeds (a file or picture that takes the
  // place of an earlier one).
  virtual bool InPlace() const = 0;
};

// How a drawn output draws its labels, besides the sheet.
struct LabelDrawing {
  bool outline = false;
  drawing::Look look = drawing::Look::kFont;
  int firstPlace = 1;  // of the first sheet, from 1
  int tab = 0;         // the horizontal tab: the labels stand where it puts the print
  int threads = 0;     // that draw the pages; 0: one for each core
  drawing::SheetOffset offset;
};

struct OpenedOutput {
  std::unique_ptr<LabelOutput> output;
  std::string error;  // one line; empty when the output is open
};

// The output, opened before any label is made, so that an output that cannot be written is
// found while nothing has been written. Its kind is the one asked for, else the one its name's
// extension says; a name of an open descriptor (see DescriptorNamed) is that descriptor,
// written in place, and a PDF drawn for it is sent whole at Finish. printerType (1 to 4) says
// how a drawing reads the streams; a drawing without a sheet is on the strip, and a stream
// output with one is refused.
// inputs: the files the batch reads, never written over.
OpenedOutput OpenLabelOutput(const std::filesystem::path& path,
                             const std::optional<OutputKind>& kind,
                             const std::optional<drawing::SheetLayout>& sheet, int printerType,
                             const LabelDrawing& drawing = {}, const RunInputs& inputs = {});

}  // namespace kestovar
