/*
 * Paints a page in inches: the outlines if asked for, then each place's glyphs, clipped to the
 * paper of its label. For a surface that keeps text, glyphs inside the label's columns go out as
 * text, cut ones and overflow as shapes; otherwise all go out as picture ink. The column limits
 * are worked out once, from place 0, and serve every place.
 */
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
  // Only the sides are widened. An edge at 0.5, 4 wide, and an area at 0.6, 3.8 wide, give a clip
  // at 0.5, 4 wide; top and height stay the print area's.
  return {std::min(edge.x, area.x), area.y, std::max(edge.width, area.width), area.height};
}

}  // namespace

LabelColumns::LabelColumns(const SheetLayout& sheet) {
  const Rect clip = ClipOf(sheet, 0);
  // The limits count from the head's home, so first_ is negative when the paper begins to the left
  // of it.
  const double home = sheet.PrintArea(0).x + kHeadHomeMargin;
  // A hair of room: the last column of a full line ends on the edge.
  constexpr double kRoom = 1e-6;
  first_ = (clip.x - home) * escp::kColumnUnitsPerInch - kRoom;
  last_ = (clip.x + clip.width - home) * escp::kColumnUnitsPerInch + kRoom;
}

PagePainter::PagePainter(const MonospaceFont& font, const DrawingOptions& options)
    : options_(options), columns_(options.sheet), glyphs_(font, options.look) {}

void PagePainter::Paint(cairo_t* context, const PageInk& page, bool drawsText) {
  // The shift is not undone here, so a context used for a second page would be shifted twice.
  cairo_translate(context, options_.offset.x, options_.offset.y);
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
    // Half the line's weight keeps the whole stroke inside the label: an edge from 0 to 4 is drawn
    // from 0.005 to 3.995.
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
  // cairo_clip narrows the clip already set, so without the reset a label would be cut to the one
  // before it as well.
  cairo_reset_clip(context);
  cairo_rectangle(context, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(context);
  const Rect area = sheet.PrintArea(place);
  // Labels count from 0 through the document, one inch of paper each: with 10 a page, place 3 of
  // page 2 is label 13, and its top is 13 inches down. The cast comes before the product, so that
  // it is worked out in 64 bits.
  const std::int64_t label = static_cast<std::int64_t>(page - 1) * sheet.LabelsPerPage() + place;
  const std::int64_t top = label * escp::kPaperUnitsPerInch;
  if (!drawsText) {
    glyphs_.Paint(context, area, top, ink.text, GlyphPainter::Ink::kPicture);
    glyphs_.Paint(context, area, top, ink.overflow, GlyphPainter::Ink::kPicture);
    return;
  }
  // What is cut at the label's edge is ink, not text: its text would lie over the next label.
  const auto isCut = [&](const escp::Glyph& glyph) { return columns_.Outside(glyph); };
  if (std::none_of(ink.text.begin(), ink.text.end(), isCut)) {
    glyphs_.Paint(context, area, top, ink.text, GlyphPainter::Ink::kText);
  } else {
    std::vector<escp::Glyph> inside;
    std::vector<escp::Glyph> cut;
    for (const escp::Glyph& glyph : ink.text) (isCut(glyph) ? cut : inside).push_back(glyph);
    glyphs_.Paint(context, area, top, inside, GlyphPainter::Ink::kText);
    glyphs_.Paint(context, area, top, cut, GlyphPainter::Ink::kShapes);
  }
  glyphs_.Paint(context, area, top, ink.overflow, GlyphPainter::Ink::kShapes);
}

}  // namespace kestovar::drawing
