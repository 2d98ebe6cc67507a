#include "drawing/page_painter.h"

#include <algorithm>

namespace kestovar::drawing {
namespace {

constexpr double kOutlineGrey = 0.6;
constexpr double kOutlineWeight = 0.01;

// The label's print area, widened to the label on a sheet: what the paper can carry.
Rect ClipOf(const SheetLayout& sheet, int place) {
  const Rect edge = sheet.LabelEdge(place);
  const Rect area = sheet.PrintArea(place);
  return {std::min(edge.x, area.x), area.y, std::max(edge.width, area.width), area.height};
}

}  // namespace

PagePainter::PagePainter(const MonospaceFont& font, const DrawingOptions& options)
    : options_(options), glyphs_(font, options.look) {}

void PagePainter::Paint(cairo_t* context, const PageInk& page, bool drawsText) {
  if (options_.outline) PaintOutlines(context);
  for (int place = 0; place < static_cast<int>(page.places.size()); ++place) {
    PaintLabel(context, page.number, place, page.places[place], drawsText);
  }
  cairo_reset_clip(context);
}

void PagePainter::PaintOutlines(cairo_t* context) {
  cairo_save(context);
  cairo_set_source_rgb(context, kOutlineGrey, kOutlineGrey, kOutlineGrey);
  cairo_set_line_width(context, kOutlineWeight);
  for (int place = 0; place < options_.sheet.LabelsPerPage(); ++place) {
    const Rect edge = options_.sheet.LabelEdge(place);
    const double inset = kOutlineWeight / 2;
    cairo_rectangle(context, edge.x + inset, edge.y + inset, edge.width - 2 * inset,
                    edge.height - 2 * inset);
  }
  cairo_stroke(context);
  cairo_restore(context);
}

void PagePainter::PaintLabel(cairo_t* context, int page, int place, const LabelInk& ink,
                             bool drawsText) {
  if (ink.text.empty() && ink.overflow.empty()) return;
  const SheetLayout& sheet = options_.sheet;
  const Rect clip = ClipOf(sheet, place);
  cairo_reset_clip(context);
  cairo_rectangle(context, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(context);
  const Rect area = sheet.PrintArea(place);
  const std::int64_t label = static_cast<std::int64_t>(page - 1) * sheet.LabelsPerPage() + place;
  const std::int64_t top = label * escp::kPaperUnitsPerInch;
  glyphs_.Paint(context, area, top, ink.text,
                drawsText ? GlyphPainter::Ink::kText : GlyphPainter::Ink::kPicture);
  glyphs_.Paint(context, area, top, ink.overflow,
                drawsText ? GlyphPainter::Ink::kShapes : GlyphPainter::Ink::kPicture);
}

}  // namespace kestovar::drawing
