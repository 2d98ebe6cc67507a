/*
 * Decides whether a template can be printed on and, if so, lays it out as a sheet. SheetOf runs
 * its checks in a fixed order, and the first that fails gives the refusal. Places are computed
 * only once sizes and grids have passed, and those off the paper are dropped before the sheet is
 * built. Lengths stay in inches until SizeText puts them into words.
 */
#include "stock/stock_sheet.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace kestovar::stock {
namespace {

// More places than any sheet of labels has: a template that claims more is damaged.
constexpr long kMostPlaces = 2000;
// Larger than any paper a printer takes, in inches.
constexpr double kLargestPaper = 200;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

bool Usable(double length) { return std::isfinite(length) && length > 0 && length < kLargestPaper; }

std::string GridProblem(const TemplateLabel& label) {
  if (label.grids.empty()) return "it places no labels (no Layout)";
  long places = 0;
  for (const drawing::LabelGrid& grid : label.grids) {
    if (grid.columns < 1 || grid.rows < 1) return "a Layout has no labels";
    places += static_cast<long>(grid.columns) * grid.rows;
    // The total is checked after each grid, so a huge count is refused before any places are built
    // for it.
    if (places > kMostPlaces)
      return "it places more than " + std::to_string(kMostPlaces) + " labels";
    for (const double length : {grid.x, grid.y, grid.across, grid.down}) {
      if (std::abs(length) >= kLargestPaper) return "a Layout lies far off its paper";
    }
  }
  return "";
}

// A label whose printable part lies off the paper would print nowhere: some of the library's
// templates have such a Layout (a slip in dy or ny), and so may a user's own.
constexpr double kPaperSlack = 0.01;  // inches: the rounding of a template's lengths

std::vector<drawing::Rect> PlacesOnPaper(const TemplateLabel& label, const PaperSize& paper) {
  std::vector<drawing::Rect> places = drawing::PlacesOf(label.grids, label.width, label.height);
  // The margin carries no print, so a place may hang over the paper's edge by that much plus the
  // slack: with a margin of 0.1 in, by up to 0.11 in.
  const double inset = label.margin + kPaperSlack;
  std::erase_if(places, [&](const drawing::Rect& place) {
    return place.x + inset < 0 || place.y + inset < 0 ||
           place.x + place.width - inset > paper.width ||
           place.y + place.height - inset > paper.height;
  });
  return places;
}

// Rounds down, so that a scale just short of the least allowed is not shown as reaching it. The
// small addend makes up for binary fractions: 0.29 * 100 comes out just under 29 and would
// otherwise read 28 %.
std::string Percent(double scale) {
  return std::to_string(static_cast<int>(std::floor(scale * 100 + 1e-6))) + " %";
}

}  // namespace

std::string FitText(const drawing::PrintFit& fit) {
  return fit.stacked ? "scaled to " + Percent(fit.scale) : "actual size";
}

std::string SizeText(double width, double height, bool metric) {
  if (metric) return Number(width * 25.4) + " x " + Number(height * 25.4) + " mm";
  return Number(width) + " x " + Number(height) + " in";
}

StockSheet SheetOf(const LabelTemplate& found, const std::string& name,
                   const std::map<std::string, PaperSize>& papers) {
  if (!found.problem.empty()) return Refused("its template cannot be read: " + found.problem);
  if (!found.label) return Refused("its template has no label");
  const TemplateLabel& label = *found.label;
  // The reader fills in sizes and grids for rectangles only, so the shape must be judged before
  // them; otherwise a CD label would be refused for its zero size.
  if (label.shape != "rectangle") {
    const std::string shape = label.shape == "cd"        ? "CD labels"
                              : label.shape == "ellipse" ? "elliptic"
                                                         : label.shape;
    return Refused("its labels are " + shape + "; only rectangular labels can be printed on");
  }
  PaperSize paper{found.pageWidth, found.pageHeight};
  // A paper known by name overrides the page size in the template, which serves only for names not
  // in the map.
  if (const auto named = papers.find(found.paper); named != papers.end()) paper = named->second;
  if (!Usable(paper.width) || !Usable(paper.height)) {
    return Refused("its paper '" + found.paper + "' is not known");
  }
  // The margins of two facing sides must leave something of the shorter side: a label 1 in high
  // with a margin of 0.5 in has no room for print.
  if (!Usable(label.width) || !Usable(label.height) || label.round < 0 || label.margin < 0 ||
      2 * label.margin >= std::min(label.width, label.height)) {
    return Refused("its label's size or margin is no size");
  }
  if (const std::string problem = GridProblem(label); !problem.empty()) return Refused(problem);
  std::vector<drawing::Rect> places = PlacesOnPaper(label, paper);
  if (places.empty()) return Refused("its Layouts place every label off its paper");
  const bool metric = found.paper.starts_with("A") || found.paper.starts_with("B");
  drawing::SheetLayout sheet{.name = name,
                             .paper = "",
                             .pageWidth = paper.width,
                             .pageHeight = paper.height,
                             .labelWidth = label.width,
                             .labelHeight = label.height,
                             .round = label.round,
                             .margin = label.margin,
                             .labels = std::move(places),
                             .fit = drawing::FitOf(label.width, label.height, label.margin)};
  // Set after the sheet is built, as it asks the sheet for its count of labels and its fit.
  sheet.paper = found.paper + " sheets of " + std::to_string(sheet.LabelsPerPage()) + " labels " +
                SizeText(label.width, label.height, metric) + ", " + FitText(sheet.fit);
  if (sheet.fit.scale < drawing::kSmallestScale) {
    // The size asked for is the print area of a full job at the least scale, plus the label's
    // margin on either side.
    const double least = drawing::kSmallestScale;
    return Refused(
        "its labels (" + SizeText(label.width, label.height, metric) +
        ") would hold a label job at " + Percent(sheet.fit.scale) +
        " of its size, and a job is printed at " + Percent(least) +
        " at least: that needs labels of " +
        SizeText(least * drawing::kPrintAreaWidth + 2 * label.margin,
                 least * drawing::kMostJobLabels * drawing::kPrintAreaHeight + 2 * label.margin,
                 metric) +
        " or more");
  }
  return {std::move(sheet), {}};
}

}  // namespace kestovar::stock
