#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drawing/drawing_options.h"
#include "drawing/monospace_font.h"
#include "drawing/output_format.h"
#include "drawing/page_drawer.h"
#include "drawing/page_ink.h"
#include "drawing/page_painter.h"
#include "drawing/place_filler.h"
#include "drawing/replacing_picture.h"
#include "drawing/stream_read_ahead.h"
#include "escp/interpreter.h"

namespace kestovar::drawing {

// A picture of printed labels, written as it is made: the printer's streams go in one after
// another, and each page is drawn and written out as soon as its last label is complete, on
// as many threads as the machine has cores (or `threads`), so that a batch of any size needs
// the memory of a few pages.
//
// The paper is the printer's: one stream follows the other on it, and the printer keeps its
// modes from one stream to the next. A character is drawn on the label its line lies on (label
// k covers the paper from k to k + 1 inch), at its place from the print head's home near the
// top-left corner of the label's print area. A line that runs across the label's bottom edge
// is drawn on both labels, as the paper carries it, and its text is the next label's when its
// baseline is past the edge: a line is never lost at an edge.
// Where a stream began: the printer as it stood, and the stream's first label. A document can
// read on from there without the streams before (see LabelDocument's resume).
struct StreamStart {
  escp::Interpreter printer;
  std::int64_t label = 0;
  PlacesFilled places;  // of the sheets, before the stream's first label
};

class LabelDocument {
 public:
  // A picture that replaces the one under `path` at Close (see ReplacingPicture). The format
  // from the path's extension; throws DrawingError for any other extension.
  LabelDocument(const std::filesystem::path& path, const DrawingOptions& options);
  LabelDocument(const std::filesystem::path& path, OutputFormat format,
                const DrawingOptions& options);
  // Drawn into the files given, which the caller puts in place. kept: the first pages as an
  // earlier drawing of the same streams made them; they are not drawn again, and the files
  // hold the pages after them (see FinalPages). resume: the start of the first stream to be
  // added, as an earlier document of the same streams read it; it must begin on a kept page
  // or on the first page after them.
  LabelDocument(PageFiles& files, OutputFormat format, const DrawingOptions& options,
                KeptPages kept = {}, const StreamStart* resume = nullptr);
  ~LabelDocument();
  LabelDocument(const LabelDocument&) = delete;
  LabelDocument& operator=(const LabelDocument&) = delete;

  // One job's bytes, printed by a printer of the given type (1 to 4), from the top of the first
  // label after the ones before. The print is `tab` pica columns right of the head's home (the
  // program's horizontal tab), where the labels stand. Throws DrawingError, and for a stream
  // that runs past kMostLabels labels before anything of it is drawn. ahead: the same stream
  // read ahead with the same tab and this document's options (see ReadStreamAhead), taken
  // in place of reading it when the printer stands as it did there; its labels are then
  // moved out.
  void AddStream(std::span<const std::uint8_t> bytes, int printerType, int tab = 0,
                 StreamReadAhead* ahead = nullptr);
  // Leaves the next places of the sheet blank: those that were used before it was fed.
  // Throws DrawingError.
  void SkipLabels(int count);
  // Draws what is left and completes the files; a document without labels gets one empty
  // label. Throws DrawingError.
  void Close();

  int LabelCount() const;
  int SkippedCommands() const { return interpreter_.SkippedCommands(); }
  // The characters that reach past the left or right edge of their label: cut there, and no
  // part of a PDF's text.
  int CharactersOutside() const { return charactersOutside_; }
  // The files written (one for a PDF, one a page drawn for PNG and SVG), first page first.
  const std::vector<std::filesystem::path>& Files() const { return drawer_->Files(); }
  // The pages that no stream added after these can change: all their places are taken.
  int FinalPages() const;
  // The PDF as written when it was drawn on threads in one part; empty otherwise.
  const std::string& JoinedPdf() const { return drawer_->JoinedPdf(); }
  int DrawnPages() const { return drawer_->DrawnPages(); }
  // Where each stream added began, the first first.
  const std::vector<StreamStart>& StreamStarts() const { return starts_; }
  // For a document never drawn again from a stream's start (a batch's): each start holds a
  // printer's state, and a run of a million streams would hold a million.
  void ForgetStreamStarts() {
    keepsStarts_ = false;
    starts_.clear();
  }

  // More labels than any label job prints: a stream that feeds this much paper is not one, and
  // it would flood the disk with pages. AddStream refuses it before drawing any of it.
  static constexpr int kMostLabels = 10000;

 private:
  class Placer : public escp::GlyphSink {
   public:
    explicit Placer(LabelDocument& document) : document_(document) {}
    void Place(const escp::Glyph& glyph) override { document_.Place(glyph); }

   private:
    LabelDocument& document_;
  };

  LabelDocument(std::unique_ptr<ReplacingPicture> picture, PageFiles* files, OutputFormat format,
                const DrawingOptions& options, KeptPages kept, const StreamStart* resume);
  void Place(const escp::Glyph& printed);
  void RefuseALongStream(std::span<const std::uint8_t> bytes) const;
  void TakeReadAhead(StreamReadAhead& ahead);
  std::int64_t NextLabel() const;
  void DrawLabelsBefore(std::int64_t label);
  void PutOnPage(std::int64_t label, LabelInk ink);
  PlaceInk& PlaceOnPage(std::int64_t place);
  void SendFinalPages();

  // Outlives the drawer, which writes into it.
  std::unique_ptr<ReplacingPicture> picture_;
  DrawingOptions options_;
  LabelColumns columns_;
  MonospaceFont font_;
  std::unique_ptr<PageDrawer> drawer_;
  Placer placer_;
  escp::Interpreter interpreter_;
  std::map<std::int64_t, LabelInk> pending_;
  LabelInk* placing_ = nullptr;  // pending_[placingLabel_], while it is there
  std::int64_t placingLabel_ = -1;
  std::int64_t lastInkedLabel_ = -1;
  std::int64_t drawnLabels_ = 0;
  PlaceFiller filler_;
  PageInk page_;  // the page being filled; no places yet when none is
  bool resumed_ = false;
  std::int64_t tabColumns_ = 0;  // of the stream being read
  std::vector<StreamStart> starts_;
  bool keepsStarts_ = true;
  int charactersOutside_ = 0;
  bool closed_ = false;
};

}  // namespace kestovar::drawing
