/*
 * Turns one page of label ink into cairo drawing calls, in inches from the page's corner. Paint
 * shifts the context by the offset of the options, draws the label outlines if they are wanted,
 * and then walks the places. A place is mapped to its print area, or to scaled slots when labels
 * are stacked, and each label that has ink is clipped before its glyphs go to the glyph painter.
 * For surfaces that keep text, column limits computed once from the sheet decide which characters
 * stay text and which become shapes.
 */
#include "drawing/page_painter.h"

#include <algorithm>
#include <numbers>

namespace kestovar::drawing {
namespace {

constexpr double kOutlineGrey = 0.6;
constexpr double kOutlineWeight = 0.01;

// The print area of the first label on a place: where the head's home lies on the label.
Rect FirstArea(const SheetLayout& sheet) {
  return sheet.fit.stacked ? sheet.StackedArea(0, 0, 1) : sheet.PrintArea(0);
}

// A stacked print is painted at actual size inside a context scaled to it: these are its area
// and clip there.
constexpr Rect kUnscaledArea{0, 0, kPrintAreaWidth, kPrintAreaHeight};

}  // namespace

// Turns the clip's left and right edges into column units counted from the head's home. Dividing
// by the scale undoes a stacked fit, so the limits compare directly with a glyph's own column: at
// scale 0.5, a clip edge 2 inches right of home stands for 4 inches of paper. Place 0 is measured,
// and the result serves every place.
LabelColumns::LabelColumns(const SheetLayout& sheet) {
  const Rect area = FirstArea(sheet);
  const Rect clip = sheet.Clip(area, 0);
  const double scale = sheet.fit.stacked ? sheet.fit.scale : 1;
  const double home = area.x + kHeadHomeMargin * scale;
  // A hair of room: the last column of a full line ends on the edge.
  constexpr double kRoom = 1e-6;
  first_ = (clip.x - home) / scale * escp::kColumnUnitsPerInch - kRoom;
  last_ = (clip.x + clip.width - home) / scale * escp::kColumnUnitsPerInch + kRoom;
}

PagePainter::PagePainter(const MonospaceFont& font, const DrawingOptions& options)
    : options_(options), columns_(options.sheet), glyphs_(font, options.look) {}

// The shift is not undone at the end, and a second call on the same context would add to it: each
// page needs a new context.
void PagePainter::Paint(cairo_t* context, const PageInk& page, bool drawsText) {
  cairo_translate(context, options_.offset.x, options_.offset.y);
  if (options_.outline) PaintOutlines(context);
  for (int place = 0; place < static_cast<int>(page.places.size()); ++place) {
    PaintPlace(context, place, page.places[place], drawsText);
  }
  cairo_reset_clip(context);
}

void PagePainter::PaintOutlines(cairo_t* context) {
  cairo_save(context);
  cairo_set_source_rgb(context, kOutlineGrey, kOutlineGrey, kOutlineGrey);
  cairo_set_line_width(context, kOutlineWeight);
  for (int place = 0; place < options_.sheet.LabelsPerPage(); ++place) {
    OutlineLabel(context, options_.sheet.LabelEdge(place));
  }
  // One stroke draws the outlines of all places, since OutlineLabel only adds to the path.
  cairo_stroke(context);
  cairo_restore(context);
}

// The line lies inside the edge, its corners as round as the label's.
void PagePainter::OutlineLabel(cairo_t* context, const Rect& edge) const {
  // A stroke straddles its path, so half the weight, 0.005 inch, brings it wholly inside the edge.
  // The radius shrinks by as much: a label rounded at 0.125 gets a path of 0.12, and the stroke's
  // outer side keeps 0.125.
  const double inset = kOutlineWeight / 2;
  const double left = edge.x + inset;
  const double top = edge.y + inset;
  const double right = edge.x + edge.width - inset;
  const double bottom = edge.y + edge.height - inset;
  const double radius =
      std::clamp(options_.sheet.round - inset, 0.0, std::min(right - left, bottom - top) / 2);
  if (radius <= 0) {
    cairo_rectangle(context, left, top, right - left, bottom - top);
    return;
  }
  constexpr double kQuarter = std::numbers::pi / 2;
  // Without a new sub-path a line would join the first arc to the outline before it. The arcs run
  // clockwise from the top right corner, as y grows downwards, and cairo adds the straight sides
  // between them.
  cairo_new_sub_path(context);
  cairo_arc(context, right - radius, top + radius, radius, -kQuarter, 0);
  cairo_arc(context, right - radius, bottom - radius, radius, 0, kQuarter);
  cairo_arc(context, left + radius, bottom - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(context, left + radius, top + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(context);
}

void PagePainter::PaintPlace(cairo_t* context, int place, const PlaceInk& ink, bool drawsText) {
  const SheetLayout& sheet = options_.sheet;
  if (!sheet.fit.stacked) {
    for (const PaperLabel& label : ink) {
      const Rect area = sheet.PrintArea(place);
      PaintLabel(context, area, sheet.Clip(area, place), label, drawsText);
    }
    return;
  }
  const int slots = static_cast<int>(ink.size());
  for (int slot = 0; slot < slots; ++slot) {
    const Rect area = sheet.StackedArea(place, slot, slots);
    // Saved for each slot, or the shifts and scales would pile up from one label to the next.
    cairo_save(context);
    cairo_translate(context, area.x, area.y);
    cairo_scale(context, sheet.fit.scale, sheet.fit.scale);
    PaintLabel(context, kUnscaledArea, kUnscaledArea, ink[slot], drawsText);
    cairo_restore(context);
  }
}

void PagePainter::PaintLabel(cairo_t* context, const Rect& area, const Rect& clip,
                             const PaperLabel& label, bool drawsText) {
  const LabelInk& ink = label.ink;
  if (ink.text.empty() && ink.overflow.empty()) return;
  // cairo_clip only narrows the clip in force, so that of the label before has to go first.
  cairo_reset_clip(context);
  cairo_rectangle(context, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(context);
  // A label takes one inch of paper: label 3 begins at 3 * kPaperUnitsPerInch.
  const std::int64_t top = label.label * escp::kPaperUnitsPerInch;
  if (!drawsText) {
    glyphs_.Paint(context, area, top, ink.text, GlyphPainter::Ink::kPicture);
    glyphs_.Paint(context, area, top, ink.overflow, GlyphPainter::Ink::kPicture);
    return;
  }
  // What is cut at the label's edge is ink, not text: its text would lie over the next label.
  const auto isCut = [&](const escp::Glyph& glyph) { return columns_.Outside(glyph); };
  // When no character is cut, the glyphs are painted without being copied into two lists.
  if (std::none_of(ink.text.begin(), ink.text.end(), isCut)) {
    glyphs_.Paint(context, area, top, ink.text, GlyphPainter::Ink::kText);
  } else {
    std::vector<escp::Glyph> inside;
    std::vector<escp::Glyph> cut;
    for (const escp::Glyph& glyph : ink.text) (isCut(glyph) ? cut : inside).push_back(glyph);
    glyphs_.Paint(context, area, top, inside, GlyphPainter::Ink::kText);
    glyphs_.Paint(context, area, top, cut, GlyphPainter::Ink::kShapes);
  }
  // These characters have their baseline on another label and belong to the text there; as shapes
  // they do not enter the PDF's text a second time.
  glyphs_.Paint(context, area, top, ink.overflow, GlyphPainter::Ink::kShapes);
}

}  // namespace kestovar::drawing
