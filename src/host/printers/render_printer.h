#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/drawing_options.h"
#include "drawing/label_document.h"
#include "drawing/output_format.h"
#include "drawing/page_drawer.h"
#include "drawing/pdf_join.h"
#include "files/run_inputs.h"
#include "files/target_check.h"
#include "host/printers/printer_type.h"
#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar {

// A printer that draws: what the port receives becomes a picture of the printed labels in a
// PDF, PNG or SVG file. Every close of the channel adds what it received (with the printer type
// of its opening) and writes the picture of the run anew, into temporary files beside the
// target that are then renamed over it, so that the target is always a complete picture. The
// pages that no later job can change (all their labels are there) are drawn once: a later
// close draws only the pages from the last one on. The first close of a run replaces what an
// earlier run left there.
class RenderPrinter {
 public:
  // inputs: the files the program reads, never drawn over.
  RenderPrinter(std::filesystem::path target, drawing::OutputFormat format,
                drawing::DrawingOptions options, RunInputs inputs = {});

  // A channel: its bytes join the picture when it is closed. Throws HostFailure there, and
  // here for a picture the user may not write.
  std::unique_ptr<ByteSink> Open(int printerType, int tab = 0);

 private:
  struct Stream {
    int printerType;
    int tab;
    Bytes bytes;
  };
  class Channel;

  void Add(Stream stream);
  void Rewrite();
  void Publish(const drawing::GrowingPdf::Version& version);

  std::filesystem::path target_;
  drawing::OutputFormat format_;
  drawing::DrawingOptions options_;
  RunInputs inputs_;
  std::vector<Stream> received_;
  std::vector<drawing::StreamStart> starts_;      // of the streams received, as they were read
  drawing::KeptPages kept_;                       // the final pages, in place in the target
  std::unique_ptr<drawing::GrowingPdf> growing_;  // a PDF's final pages
  std::optional<WrittenFile> pdfWritten_;         // the PDF as this printer last put it there
};

}  // namespace kestovar
