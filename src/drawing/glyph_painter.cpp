#include "drawing/glyph_painter.h"

#include <cmath>
#include <string>

namespace kestovar::drawing {
namespace {

using escp::Glyph;
using escp::Style;

constexpr double kInk[] = {0.08, 0.08, 0.12};  // a black ribbon
constexpr double kItalicSlant = 0.2;

constexpr double kUnderlineDrop = 1.0 / 72;
constexpr double kUnderlineWeight = 1.0 / 144;

// Emphasized print strikes each dot again this far to the right; double-strike prints the line
// again this far down (half a dot row of the head).
constexpr double kEmphasisShift = 1.0 / 120;
double DoubleStrikeDrop(int pins) { return pins == 9 ? 1.0 / 216 : 1.0 / 360; }

struct Placement {
  double left;      // inches from the page's left edge
  double baseline;  // inches from the page's top edge
  double capital;   // height of a capital, inches
};

double Inches(std::int64_t paperUnits) {
  return static_cast<double>(paperUnits) / escp::kPaperUnitsPerInch;
}

Placement PlacementOf(const Glyph& glyph, const Rect& area, std::int64_t labelLine) {
  const double top = area.y + Inches(glyph.line - labelLine);
  const double left =
      area.x + kHeadHomeMargin + static_cast<double>(glyph.column) / escp::kColumnUnitsPerInch;
  return {left, top + Inches(escp::BaselineDepth(glyph.style)),
          Inches(escp::CapitalHeight(glyph.style))};
}

double WidthOf(const Glyph& glyph) {
  return static_cast<double>(glyph.width) / escp::kColumnUnitsPerInch;
}

// The font scaled so that a glyph fills its pitch and a capital the head's capital height.
cairo_matrix_t FontMatrix(const MonospaceFont& font, const Glyph& glyph, double capital) {
  const double across = WidthOf(glyph) / font.Advance();
  const double down = capital / font.CapHeight();
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, across, 0, glyph.style.italic ? -kItalicSlant * down : 0, down, 0, 0);
  return matrix;
}

// The offsets of the passes the head makes over a character.
std::vector<std::pair<double, double>> Passes(const Glyph& glyph) {
  std::vector<std::pair<double, double>> passes{{0, 0}};
  if (glyph.style.emphasized) passes.emplace_back(kEmphasisShift, 0);
  if (glyph.style.doubleStrike) {
    const std::size_t single = passes.size();
    for (std::size_t i = 0; i < single; ++i) {
      passes.emplace_back(passes[i].first, passes[i].second + DoubleStrikeDrop(glyph.pins));
    }
  }
  return passes;
}

// What a glyph's shape depends on.
std::uint64_t ShapeKey(const Glyph& glyph) {
  return glyph.code | std::uint64_t(glyph.width) << 8 | std::uint64_t(glyph.style.script) << 16 |
         std::uint64_t(glyph.style.italic) << 18;
}

bool SameRun(const Glyph& a, const Glyph& b) {
  return a.line == b.line && a.width == b.width && a.style == b.style && a.pins == b.pins;
}

// Dot grids: a 9-pin head prints draft characters in dots of 1/120 by 1/72 inch, near letter
// quality in 1/240 by 1/144; a 24-pin head in 1/120 (draft) or 1/360 (letter quality) by 1/180.
struct DotGrid {
  double across;
  double down;
  double radius;
};

DotGrid GridOf(const Glyph& glyph) {
  if (glyph.pins == 9) {
    // Super- and subscript are printed in two passes half a dot row apart.
    const bool halfRows = glyph.style.letterQuality || glyph.style.script != escp::Script::kNone;
    return {glyph.style.letterQuality ? 240.0 : 120.0, halfRows ? 144.0 : 72.0, 0.0065};
  }
  return glyph.style.letterQuality ? DotGrid{360, 180, 0.0042} : DotGrid{120, 180, 0.0042};
}

}  // namespace

GlyphPainter::GlyphPainter(const MonospaceFont& font, Look look) : font_(font), look_(look) {}

void GlyphPainter::Paint(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
                         std::span<const Glyph> glyphs, Ink ink) {
  if (glyphs.empty()) return;
  // No save and restore: the font and its matrix stay set from one label to the next, and
  // cairo looks up its scaled font only when they change.
  cairo_set_source_rgb(context, kInk[0], kInk[1], kInk[2]);
  if (look_ == Look::kDots && ink == Ink::kPicture) {
    PaintDots(context, printArea, labelLine, glyphs);
  } else {
    PaintRuns(context, printArea, labelLine, glyphs, ink);
  }
  PaintUnderlines(context, printArea, labelLine, glyphs);
}

// Each run of characters on one line in one style is shown at once.
void GlyphPainter::PaintRuns(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
                             std::span<const Glyph> glyphs, Ink ink) {
  cairo_set_font_face(context, font_.Face());
  std::size_t start = 0;
  while (start < glyphs.size()) {
    std::size_t end = start + 1;
    while (end < glyphs.size() && SameRun(glyphs[start], glyphs[end])) ++end;
    const Placement first = PlacementOf(glyphs[start], printArea, labelLine);
    const cairo_matrix_t matrix = FontMatrix(font_, glyphs[start], first.capital);
    cairo_set_font_matrix(context, &matrix);

    std::vector<cairo_glyph_t> run;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
    for (std::size_t i = start; i < end; ++i) {
      const Placement at = PlacementOf(glyphs[i], printArea, labelLine);
      run.push_back({font_.GlyphOf(glyphs[i].code), at.left, at.baseline});
      const std::string& character = font_.Utf8Of(glyphs[i].code);
      utf8 += character;
      clusters.push_back({static_cast<int>(character.size()), 1});
    }
    for (const auto& [right, down] : Passes(glyphs[start])) {
      std::vector<cairo_glyph_t> pass = run;
      for (cairo_glyph_t& glyph : pass) {
        glyph.x += right;
        glyph.y += down;
      }
      const int count = static_cast<int>(pass.size());
      if (ink == Ink::kPicture) {
        cairo_show_glyphs(context, pass.data(), count);
      } else if (ink == Ink::kText && right == 0 && down == 0) {
        cairo_show_text_glyphs(context, utf8.data(), static_cast<int>(utf8.size()), pass.data(),
                               count, clusters.data(), count, cairo_text_cluster_flags_t{});
      } else {
        // Glyphs that stand for no text: a reader finds the characters once, where they are
        // the label's own.
        const cairo_text_cluster_t nothing{0, count};
        cairo_show_text_glyphs(context, "", 0, pass.data(), count, &nothing, 1,
                               cairo_text_cluster_flags_t{});
      }
    }
    start = end;
  }
}

void GlyphPainter::PaintDots(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
                             std::span<const Glyph> glyphs) {
  cairo_new_path(context);
  for (const Glyph& glyph : glyphs) {
    const DotGrid grid = GridOf(glyph);
    const double top = printArea.y + Inches(glyph.line - labelLine);
    const double left = printArea.x + kHeadHomeMargin +
                        static_cast<double>(glyph.column) / escp::kColumnUnitsPerInch;
    for (const auto& [right, down] : Passes(glyph)) {
      for (const auto& [column, row] : DotsOf(glyph)) {
        const double x = left + right + (column + 0.5) / grid.across;
        const double y = top + down + (row + 0.5) / grid.down;
        cairo_new_sub_path(context);
        cairo_arc(context, x, y, grid.radius, 0, 2 * M_PI);
      }
    }
  }
  cairo_fill(context);
}

void GlyphPainter::PaintUnderlines(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
                                   std::span<const Glyph> glyphs) {
  for (const Glyph& glyph : glyphs) {
    if (!glyph.style.underline) continue;
    const Placement at = PlacementOf(glyph, printArea, labelLine);
    cairo_rectangle(context, at.left, at.baseline + kUnderlineDrop, WidthOf(glyph),
                    kUnderlineWeight);
  }
  cairo_fill(context);
}

// The character drawn small on the head's dot grid: every grid point that the glyph covers
// for the most part is a dot.
const GlyphPainter::Dots& GlyphPainter::DotsOf(const Glyph& glyph) {
  const std::uint64_t key = ShapeKey(glyph) | std::uint64_t(glyph.style.letterQuality) << 19 |
                            std::uint64_t(glyph.pins) << 20;
  const auto cached = dotCache_.find(key);
  if (cached != dotCache_.end()) return cached->second;

  const DotGrid grid = GridOf(glyph);
  const int columns = static_cast<int>(std::lround(WidthOf(glyph) * grid.across));
  const int rows = static_cast<int>(std::ceil(Inches(escp::kCharacterSpaceHeight) * grid.down));
  cairo_surface_t* cells = cairo_image_surface_create(CAIRO_FORMAT_A8, columns, rows);
  cairo_t* pen = cairo_create(cells);
  cairo_scale(pen, grid.across, grid.down);
  const Placement at = PlacementOf(glyph, Rect{}, glyph.line);
  const cairo_matrix_t matrix = FontMatrix(font_, glyph, at.capital);
  cairo_set_font_face(pen, font_.Face());
  cairo_set_font_matrix(pen, &matrix);
  // The outline as it is, not bent to a pixel grid that the head's dots are not.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(pen, options);
  cairo_font_options_destroy(options);
  const cairo_glyph_t shape{font_.GlyphOf(glyph.code), 0, at.baseline};
  cairo_show_glyphs(pen, &shape, 1);
  cairo_destroy(pen);
  cairo_surface_flush(cells);

  Dots dots;
  const unsigned char* data = cairo_image_surface_get_data(cells);
  const int stride = cairo_image_surface_get_stride(cells);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (data[row * stride + column] >= 80) dots.emplace_back(column, row);
    }
  }
  cairo_surface_destroy(cells);
  return dotCache_.emplace(key, std::move(dots)).first->second;
}

}  // namespace kestovar::drawing
