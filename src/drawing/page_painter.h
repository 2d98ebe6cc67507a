#pragma once

#include <cairo.h>

#include "drawing/drawing_options.h"
#include "drawing/glyph_painter.h"
#include "drawing/monospace_font.h"
#include "drawing/page_ink.h"

namespace kestovar::drawing {

// Whether the character reaches past the left or right edge of the paper its label covers.
bool OutsideLabel(const SheetLayout& sheet, const escp::Glyph& glyph);

// Paints whole pages of labels on a context in inches from the page's top-left corner. Each
// thread that draws has its own: the glyph caches are not shared.
class PagePainter {
 public:
  PagePainter(const MonospaceFont& font, const DrawingOptions& options);

  // drawsText: the surface keeps glyphs as text (PDF).
  void Paint(cairo_t* context, const PageInk& page, bool drawsText);

 private:
  void PaintOutlines(cairo_t* context);
  void PaintLabel(cairo_t* context, int page, int place, const LabelInk& ink, bool drawsText);

  DrawingOptions options_;
  GlyphPainter glyphs_;
};

}  // namespace kestovar::drawing
