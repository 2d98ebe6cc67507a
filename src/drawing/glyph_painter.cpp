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

// What a character's dots with all their passes depend on.
std::uint64_t DotsKey(const Glyph& glyph) {
  return ShapeKey(glyph) | std::uint64_t(glyph.style.letterQuality) << 19 |
         std::uint64_t(glyph.pins) << 20 | std::uint64_t(glyph.style.emphasized) << 26 |
         std::uint64_t(glyph.style.doubleStrike) << 27;
}

// Blank pixels around a character's dots in its mask: a dot reaches past its cell.
constexpr int kMaskMargin = 4;

// Lines that follow each other in one style are one run too: each glyph has its own place,
// and every call costs cairo more than its glyphs do, most of all on many threads at once.
bool SameRun(const Glyph& a, const Glyph& b) {
  return a.width == b.width && a.style == b.style && a.pins == b.pins;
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
  if (look_ == Look::kDots) {
    // A PDF keeps the characters as text, in the paper's colour under the dots, so that it can
    // still be searched and copied from.
    if (ink == Ink::kText) {
      cairo_set_source_rgb(context, 1, 1, 1);
      PaintRuns(context, printArea, labelLine, glyphs, ink);
    }
    cairo_set_source_rgb(context, kInk[0], kInk[1], kInk[2]);
    PaintDots(context, printArea, labelLine, glyphs);
  } else {
    cairo_set_source_rgb(context, kInk[0], kInk[1], kInk[2]);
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

// Each character's dots, all passes of the head, are drawn once and then put wherever the
// character stands: a page of dots is tens of thousands of them.
void GlyphPainter::PaintDots(cairo_t* context, const Rect& printArea, std::int64_t labelLine,
                             std::span<const Glyph> glyphs) {
  const bool pixels = cairo_surface_get_type(cairo_get_target(context)) == CAIRO_SURFACE_TYPE_IMAGE;
  for (const Glyph& glyph : glyphs) {
    const double top = printArea.y + Inches(glyph.line - labelLine);
    const double left = printArea.x + kHeadHomeMargin +
                        static_cast<double>(glyph.column) / escp::kColumnUnitsPerInch;
    if (pixels) {
      PaintDotMask(context, glyph, left, top);
    } else {
      PaintDotShape(context, glyph, left, top);
    }
  }
}

// The dots of a character whose top-left corner is at (x, y), all passes, as one path.
void GlyphPainter::AppendDots(cairo_t* pen, const Glyph& glyph, double x, double y) {
  const DotGrid grid = GridOf(glyph);
  for (const auto& [right, down] : Passes(glyph)) {
    for (const auto& [column, row] : DotsOf(glyph)) {
      cairo_new_sub_path(pen);
      cairo_arc(pen, x + right + (column + 0.5) / grid.across, y + down + (row + 0.5) / grid.down,
                grid.radius, 0, 2 * M_PI);
    }
  }
}

// On pixels: the character's dots as a mask, one for each place of the character in a pixel,
// to 1/64 of it.
void GlyphPainter::PaintDotMask(cairo_t* context, const Glyph& glyph, double left, double top) {
  constexpr int kSteps = 64;
  double x = left;
  double y = top;
  cairo_user_to_device(context, &x, &y);
  const double across = std::floor(x);
  const double down = std::floor(y);
  const auto stepX = static_cast<std::uint64_t>(std::lround((x - across) * kSteps));
  const auto stepY = static_cast<std::uint64_t>(std::lround((y - down) * kSteps));
  const std::uint64_t key = DotsKey(glyph) << 16 | stepX << 8 | stepY;
  auto mask = maskCache_.find(key);
  if (mask == maskCache_.end()) {
    // Device pixels of the context: its scale, without its translation.
    double pixelsAcross = 1;
    double pixelsDown = 0;
    double unitDown = 1;
    double unitAcross = 0;
    cairo_user_to_device_distance(context, &pixelsAcross, &pixelsDown);
    cairo_user_to_device_distance(context, &unitAcross, &unitDown);
    const double reach = WidthOf(glyph) + 4.0 / escp::kColumnUnitsPerInch;
    const int width = static_cast<int>(std::ceil(reach * pixelsAcross)) + 2 * kMaskMargin;
    const int height = static_cast<int>(std::ceil(Inches(escp::kCharacterSpaceHeight) * unitDown +
                                                  2 * unitDown / 72)) +
                       2 * kMaskMargin;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* pen = cairo_create(image);
    cairo_translate(pen, kMaskMargin + static_cast<double>(stepX) / kSteps,
                    kMaskMargin + static_cast<double>(stepY) / kSteps);
    cairo_scale(pen, pixelsAcross, unitDown);
    AppendDots(pen, glyph, 0, 0);
    cairo_fill(pen);
    cairo_destroy(pen);
    mask = maskCache_.emplace(key, Surface(image)).first;
  }
  cairo_save(context);
  cairo_identity_matrix(context);
  cairo_mask_surface(context, mask->second.get(), across - kMaskMargin, down - kMaskMargin);
  cairo_restore(context);
}

// As shapes: each character's dots are a glyph of a font of the head's dots in its style, so
// that an SVG defines them once and uses them at each place. The font's unit is small, so that
// the glyphs' fixed-point coordinates lose no detail.
constexpr double kDotFontUnitsPerInch = 720;
const cairo_user_data_key_t kDotFont{};
constexpr double kDotReach = 4.0 / escp::kColumnUnitsPerInch;

// What the font's glyphs reach: cairo bounds the drawing of a run of glyphs by it. A glyph
// stands below and right of its place: down to a character space, across a double-wide
// character.
cairo_status_t DotFontExtents(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
  extents->ascent = kDotReach * kDotFontUnitsPerInch;
  extents->descent = (Inches(escp::kCharacterSpaceHeight) + kDotReach) * kDotFontUnitsPerInch;
  extents->height = extents->ascent + extents->descent;
  extents->max_x_advance = (48.0 / escp::kColumnUnitsPerInch + kDotReach) * kDotFontUnitsPerInch;
  extents->max_y_advance = 0;
  return CAIRO_STATUS_SUCCESS;
}

void GlyphPainter::PaintDotShape(cairo_t* context, const Glyph& glyph, double left, double top) {
  std::uint64_t key = DotsKey(glyph) & ~std::uint64_t{0xFF};
  auto font = dotFonts_.find(key);
  if (font == dotFonts_.end()) {
    auto made = std::make_unique<DotFont>();
    made->painter = this;
    made->model = glyph;
    made->face.reset(cairo_user_font_face_create());
    cairo_user_font_face_set_init_func(made->face.get(), &DotFontExtents);
    cairo_user_font_face_set_render_glyph_func(made->face.get(), &GlyphPainter::RenderDotGlyph);
    cairo_font_face_set_user_data(made->face.get(), &kDotFont, made.get(), nullptr);
    font = dotFonts_.emplace(key, std::move(made)).first;
  }
  cairo_set_font_face(context, font->second->face.get());
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, 1 / kDotFontUnitsPerInch, 1 / kDotFontUnitsPerInch);
  cairo_set_font_matrix(context, &matrix);
  const cairo_glyph_t at{glyph.code, left, top};
  // The dots stand for no text: a PDF's text is the characters' own, under them.
  const cairo_text_cluster_t nothing{0, 1};
  cairo_show_text_glyphs(context, "", 0, &at, 1, &nothing, 1, cairo_text_cluster_flags_t{});
}

cairo_status_t GlyphPainter::RenderDotGlyph(cairo_scaled_font_t* font, unsigned long index,
                                            cairo_t* pen, cairo_text_extents_t* extents) {
  auto* dotFont = static_cast<DotFont*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kDotFont));
  Glyph glyph = dotFont->model;
  glyph.code = static_cast<std::uint8_t>(index);
  cairo_scale(pen, kDotFontUnitsPerInch, kDotFontUnitsPerInch);
  dotFont->painter->AppendDots(pen, glyph, 0, 0);
  cairo_fill(pen);
  // The ink's box, with room for the passes and the dots' reach past the cell: cairo clips a
  // glyph to it.
  extents->x_bearing = -kDotReach * kDotFontUnitsPerInch;
  extents->y_bearing = -kDotReach * kDotFontUnitsPerInch;
  extents->width = (WidthOf(glyph) + 2 * kDotReach) * kDotFontUnitsPerInch;
  extents->height = (Inches(escp::kCharacterSpaceHeight) + 2 * kDotReach) * kDotFontUnitsPerInch;
  extents->x_advance = 0;
  return CAIRO_STATUS_SUCCESS;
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
