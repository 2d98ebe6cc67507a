#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "drawing/drawing_options.h"
#include "drawing/glyph_painter.h"
#include "drawing/monospace_font.h"
#include "drawing/output_format.h"
#include "drawing/page_surface.h"
#include "escp/interpreter.h"

namespace kestovar::drawing {

// A picture of printed labels, written as it is made: the printer's streams go in one after
// another, and each page is drawn and written out as soon as its last label is complete, so
// that a batch of any size needs the memory of one page.
//
// The paper is the printer's: one stream follows the other on it, and the printer keeps its
// modes from one stream to the next. A character is drawn on the label its line lies on (label
// k covers the paper from k to k + 1 inch), at its place from the print head's home near the
// top-left corner of the label's print area. A line that runs across the label's bottom edge
// is drawn on both labels, as the paper carries it, and its text is the next label's when its
// baseline is past the edge: a line is never lost at an edge.
class LabelDocument {
 public:
  // The format from the path's extension; throws DrawingError for any other extension.
  LabelDocument(const std::filesystem::path& path, const DrawingOptions& options);
  LabelDocument(const std::filesystem::path& path, OutputFormat format,
                const DrawingOptions& options);
  ~LabelDocument();
  LabelDocument(const LabelDocument&) = delete;
  LabelDocument& operator=(const LabelDocument&) = delete;

  // One job's bytes, printed by a printer of the given type (1 to 4), from the top of the first
  // label after the ones before. Throws DrawingError.
  void AddStream(std::span<const std::uint8_t> bytes, int printerType);
  // Leaves the next labels blank: the places of a sheet that were used before it was fed.
  // Throws DrawingError.
  void SkipLabels(int count);
  // Draws what is left and completes the files; a document without labels gets one empty
  // label. Throws DrawingError.
  void Close();

  int LabelCount() const;
  int SkippedCommands() const { return interpreter_.SkippedCommands(); }
  // The files written, page 1 first (one for a PDF, one a page for PNG and SVG).
  const std::vector<std::filesystem::path>& Files() const { return surface_->Files(); }

  // More labels than any batch makes: a stream that feeds this much paper is not a label job,
  // and it would flood the disk with pages.
  static constexpr int kMostLabels = 10000;

 private:
  class Placer : public escp::GlyphSink {
   public:
    explicit Placer(LabelDocument& document) : document_(document) {}
    void Place(const escp::Glyph& glyph) override { document_.Place(glyph); }

   private:
    LabelDocument& document_;
  };

  void Place(const escp::Glyph& glyph);
  std::int64_t NextLabel() const;
  void DrawLabelsBefore(std::int64_t label);
  struct LabelInk {
    std::vector<escp::Glyph> text;      // the characters whose baseline is on the label
    std::vector<escp::Glyph> overflow;  // the ink of others that reaches onto it
  };
  void DrawLabel(std::int64_t label, const LabelInk& ink);
  void BeginPage();

  DrawingOptions options_;
  MonospaceFont font_;
  GlyphPainter painter_;
  std::unique_ptr<PageSurface> surface_;
  Placer placer_;
  escp::Interpreter interpreter_;
  std::map<std::int64_t, LabelInk> pending_;
  std::int64_t lastInkedLabel_ = -1;
  std::int64_t drawnLabels_ = 0;
  cairo_t* page_ = nullptr;
  bool closed_ = false;
};

}  // namespace kestovar::drawing
