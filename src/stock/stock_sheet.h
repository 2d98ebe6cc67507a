#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "drawing/sheet_layout.h"
#include "stock/label_template.h"
#include "stock/template_file.h"

namespace kestovar::stock {

// A template as a sheet to draw on, or why it cannot be one, in a few words that follow the
// stock's name ("its labels are round").
struct StockSheet {
  std::optional<drawing::SheetLayout> sheet;
  std::string refusal;
};

inline StockSheet Refused(std::string refusal) { return {std::nullopt, std::move(refusal)}; }

// name: as the sheet is called in messages and lists.
StockSheet SheetOf(const LabelTemplate& found, const std::string& name,
                   const std::map<std::string, PaperSize>& papers);

// "actual size" or "scaled to 75 %".
std::string FitText(const drawing::PrintFit& fit);
// "2.75 x 2.75 in" or "99.1 x 33.9 mm", in the unit of the paper.
std::string SizeText(double width, double height, bool metric);

}  // namespace kestovar::stock
