#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "drawing/drawing_options.h"
#include "drawing/monospace_font.h"
#include "drawing/sheet_layout.h"
#include "escp/page_model.h"

namespace kestovar::drawing {

// Draws the characters of one label: the print head's home is the print area's top-left
// corner, a character's line is measured from `labelLine`, the paper position of the label's
// top edge.
class GlyphPainter {
 public:
  GlyphPainter(const MonospaceFont& font, Look look);

  // kText: glyphs that a PDF keeps as text, selectable and found by a search (the passes of
  // bold print beyond the first stand for no text, so the text is there once). kShapes: glyphs
  // that stand for no text. kPicture: glyphs on a surface that has no text (PNG, SVG).
  enum class Ink { kText, kShapes, kPicture };

  void Paint(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
             std::span<const escp::Glyph> glyphs, Ink ink);

 private:
  using Dots = std::vector<std::pair<std::uint8_t, std::uint8_t>>;  // column, row

  void PaintRuns(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
                 std::span<const escp::Glyph> glyphs, Ink ink);
  void PaintDots(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
                 std::span<const escp::Glyph> glyphs);
  void PaintUnderlines(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
                       std::span<const escp::Glyph> glyphs);
  void AppendDots(cairo_t* pen, const escp::Glyph& glyph, double x, double y);
  void PaintDotMask(cairo_t* context, const escp::Glyph& glyph, double left, double top);
  void PaintDotShape(cairo_t* context, const escp::Glyph& glyph, double left, double top);
  const Dots& DotsOf(const escp::Glyph& glyph);

  struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  };
  using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

  const MonospaceFont& font_;
  Look look_;
  std::map<std::uint64_t, Dots> dotCache_;
  std::map<std::uint64_t, Surface> maskCache_;  // a character's dots at a place in a pixel
  struct FaceDeleter {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
  };
  struct DotFont {
    GlyphPainter* painter = nullptr;
    escp::Glyph model;  // the style; its code is the glyph's
    std::unique_ptr<cairo_font_face_t, FaceDeleter> face;
  };
  static cairo_status_t RenderDotGlyph(cairo_scaled_font_t* font, unsigned long index, cairo_t* pen,
                                       cairo_text_extents_t* extents);
  std::map<std::uint64_t, std::unique_ptr<DotFont>> dotFonts_;  // by the style of the dots
};

}  // namespace kestovar::drawing
