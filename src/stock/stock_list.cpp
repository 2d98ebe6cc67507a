/*
 * Builds the table of printable stocks as plain text. Each sheet, built-in or from a template,
 * becomes a row of cells; Lines then measures all the rows before it pads any, so the heading has
 * to be among them.
 */
#include "stock/stock_list.h"

#include <algorithm>
#include <vector>

namespace kestovar::stock {
namespace {

using Row = std::vector<std::string>;

Row RowOf(const StockLibrary& library, const drawing::SheetLayout& sheet) {
  const std::string paper = library.PaperName(sheet.pageWidth, sheet.pageHeight);
  // A paper without a name comes back as a size ending in " in", so "A4" gives millimetres, while
  // "US-Letter" and "8 x 10 in" give inches.
  const bool metric = !paper.starts_with("US") && paper.find(" in") == std::string::npos;
  return {sheet.name, paper, SizeText(sheet.labelWidth, sheet.labelHeight, metric),
          std::to_string(sheet.LabelsPerPage()), FitText(sheet.fit)};
}

std::string Lines(const std::vector<Row>& rows) {
  // There must be at least one row, and no row may have more cells than the first, whose length
  // sets the number of columns.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::string StockListText(const StockLibrary& library) {
  std::vector<Row> rows = {{"NAME", "PAPER", "LABEL", "LABELS", "PRINT"}};
  for (const drawing::SheetLayout& sheet : drawing::SheetLayouts()) {
    rows.push_back(RowOf(library, sheet));
  }
  for (const StockEntry& entry : library.Stocks()) {
    if (entry.found.sheet) rows.push_back(RowOf(library, *entry.found.sheet));
  }
  std::string text = Lines(rows);
  if (!library.Installed()) {
    text += "No label template library is installed: the package glabels-data brings it.\n";
  }
  return text;
}

}  // namespace kestovar::stock
