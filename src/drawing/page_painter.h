#pragma once

#include <cairo.h>

#include "drawing/drawing_options.h"
#include "drawing/glyph_painter.h"
#include "drawing/monospace_font.h"
#include "drawing/page_ink.h"

namespace kestovar::drawing {

// The columns the paper of a label covers, from the print head's home: a character that
// reaches past them is cut at the label's edge.
class LabelColumns {
 public:
  explicit LabelColumns(const SheetLayout& sheet);
  bool Outside(const escp::Glyph& glyph) const {
    return static_cast<double>(glyph.column) < first_ ||
           static_cast<double>(glyph.column + glyph.width) > last_;
  }

 private:
  double first_;
  double last_;
};

// Paints whole pages of labels on a context in inches from the page's top-left corner. Each
// thread that draws has its own: the glyph caches are not shared.
class PagePainter {
 public:
  PagePainter(const MonospaceFont& font, const DrawingOptions& options);

  // drawsText: the surface keeps glyphs as text (PDF).
  void Paint(cairo_t* context, const PageInk& page, bool drawsText);

 private:
  void PaintOutlines(cairo_t* context);
  void OutlineLabel(cairo_t* context, const Rect& edge) const;
  void PaintPlace(cairo_t* context, int place, const PlaceInk& ink, bool drawsText);
  void PaintLabel(cairo_t* context, const Rect& area, const Rect& clip, const PaperLabel& label,
                  bool drawsText);

  DrawingOptions options_;
  LabelColumns columns_;
  GlyphPainter glyphs_;
};

}  // namespace kestovar::drawing
