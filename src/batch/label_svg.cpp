/*
 * Turns one printer stream into inline SVG, a picture for each label that has something printed on
 * it. The interpreter yields glyphs with their positions; LabelSvg groups them by label, joins
 * neighbours into runs, and RunText writes each run as one text element. Positions stay whole
 * numbers in the printer's units, so they compare exactly, until RunText turns them into the
 * inches of the viewBox.
 */
#include "batch/label_svg.h"

#include <cstdio>
#include <map>
#include <vector>

#include "batch/markup_text.h"
#include "escp/interpreter.h"
#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"

namespace kestovar {
namespace {

constexpr double kLabelWidth = 3.5;  // inches
constexpr int kPicaColumn = 12;      // 1/120 inch

// Glyphs side by side on one line in one style: one <text>.
struct Run {
  // Points into the printout's glyphs, which must outlive the run.
  const escp::Glyph* first;
  std::string text;
  std::int64_t end;  // the column after the last
};

bool Continues(const Run& run, const escp::Glyph& glyph) {
  // Blanks are dropped before this test, so a blank ends a run: after a glyph at column 0 of width
  // 12, the run ends at 12, and a glyph at 24 starts a new one.
  return glyph.line == run.first->line && glyph.style == run.first->style &&
         glyph.column == run.end;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string RunText(const Run& run, std::int64_t labelTop, std::int64_t tab) {
  const escp::Glyph& g = *run.first;
  const double x = static_cast<double>(g.column - tab) / escp::kColumnUnitsPerInch;
  // SVG places text by its baseline, so the style's baseline depth is added to the line's distance
  // from the label's top.
  const double y = static_cast<double>(g.line - labelTop + escp::BaselineDepth(g.style)) /
                   escp::kPaperUnitsPerInch;
  // Given as textLength, this makes the run as wide as it was printed, whatever font the viewer
  // has.
  const double length = static_cast<double>(run.end - g.column) / escp::kColumnUnitsPerInch;
  const double size =
      static_cast<double>(escp::CapitalHeight(g.style)) / escp::kPaperUnitsPerInch * 1.4;
  std::string text = "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"" +
                     Number(size) + "\" textLength=\"" + Number(length) +
                     "\" lengthAdjust=\"spacingAndGlyphs\"";
  if (g.style.emphasized || g.style.doubleStrike) text += " font-weight=\"bold\"";
  if (g.style.italic) text += " font-style=\"italic\"";
  if (g.style.underline) text += " text-decoration=\"underline\"";
  return text + ">" + run.text + "</text>";
}

}  // namespace

std::string LabelSvg(const Bytes& stream, int printerType, int tab) {
  const escp::Printout printout = escp::Interpret(stream, printerType);
  // The glyphs of each label, in the order printed.
  std::map<std::int64_t, std::vector<const escp::Glyph*>> labels;
  for (const escp::Glyph& glyph : printout.glyphs) {
    // Labels are one inch high, so whole inches give the label's number: a line at two and a half
    // inches belongs to label 2. A label with nothing but blanks gets no entry, and so no picture.
    if (glyph.code != ' ') labels[glyph.line / escp::kPaperUnitsPerInch].push_back(&glyph);
  }
  std::string svg;
  for (const auto& [label, glyphs] : labels) {
    svg += "<svg class=\"label\" viewBox=\"0 0 " + Number(kLabelWidth) +
           " 1\" role=\"img\"><rect width=\"" + Number(kLabelWidth) + "\" height=\"1\"/>";
    std::vector<Run> runs;
    for (const escp::Glyph* glyph : glyphs) {
      if (runs.empty() || !Continues(runs.back(), *glyph))
        runs.push_back({glyph, "", glyph->column});
      std::string character;
      AppendUtf8(character, Cp437Glyph(glyph->code));
      // Escaped after the change to UTF-8, so that a printed < or & cannot break the markup.
      runs.back().text += MarkupText(character);
      runs.back().end = glyph->column + glyph->width;
    }
    for (const Run& run : runs) {
      svg += RunText(run, label * escp::kPaperUnitsPerInch,
                     static_cast<std::int64_t>(tab) * kPicaColumn);
    }
    svg += "</svg>";
  }
  return svg;
}

}  // namespace kestovar
