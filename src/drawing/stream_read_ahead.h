#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drawing/drawing_options.h"
#include "drawing/page_ink.h"
#include "escp/interpreter.h"

namespace kestovar::drawing {

// A printer's stream read on another thread before its turn, as it lies on fresh paper: the
// ink of each of its labels and the printer it leaves. A document takes it in place of reading
// the stream when its own printer stands as the one that read ahead did (see
// LabelDocument::AddStream), which it does after streams that end in the modes they began in:
// a batch's label jobs, made with the same parameters.
struct StreamReadAhead {
  escp::Interpreter start;       // before the stream, on fresh paper
  escp::Interpreter end;         // after it
  std::vector<LabelInk> labels;  // from the stream's first label on
  std::int64_t lastInkedLabel = -1;
  int charactersOutside = 0;
  int tab = 0;
  bool used = false;  // its labels were moved into a document
};

// The stream read from the modes it leaves the printer in after a power-on (the modes a run
// of such streams stands in between them), drawn `tab` pica columns right of the head's home on
// the labels of `options`' sheet. Nothing for a stream that feeds more labels than reading
// ahead holds: the document reads that one itself, in its turn. Safe on any thread.
std::optional<StreamReadAhead> ReadStreamAhead(std::span<const std::uint8_t> bytes, int printerType,
                                               int tab, const DrawingOptions& options);

}  // namespace kestovar::drawing
