#include "host/command_line/sheet_option.h"

#include <algorithm>
#include <cctype>

#include "drawing/sheet_layout.h"
#include "host/command_line/option_scan.h"
#include "modules/shared_module.h"
#include "stock/stock_module.h"

namespace kestovar {
namespace {

bool NamesAFile(std::string_view name) {
  return name.ends_with(".xml") || name.ends_with(".XML") || name.ends_with(".template");
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Throws modules::ModuleError.
const stock::StockModule& Stocks() {
  return modules::LoadModule<stock::StockModule>(stock::kStockModuleFile, stock::kStockModuleEntry);
}

}  // namespace

std::string ChooseSheet(const SheetChoice& choice, drawing::DrawingOptions& drawing) {
  const std::string onlyFromAFile = "--part: a part is chosen from a --sheet FILE.xml";
  if (choice.name.empty()) return choice.part.empty() ? "" : onlyFromAFile;
  const bool file = NamesAFile(choice.name);
  if (!file && !choice.part.empty()) return onlyFromAFile;
  // The built-in sheets need no template.
  for (const drawing::SheetLayout& layout : drawing::SheetLayouts()) {
    if (!file && SameInAnyCase(layout.name, choice.name)) {
      drawing.sheet = layout;
      return "";
    }
  }
  const std::string named = "--sheet " + Quoted(choice.name) + ": ";
  try {
    const stock::StockSheet found =
        file ? Stocks().FromFile(choice.name, choice.part) : Stocks().Find(choice.name);
    if (!found.sheet) return named + found.refusal;
    drawing.sheet = *found.sheet;
    return "";
  } catch (const modules::ModuleError& error) {
    return named + "no label templates can be read: " + error.what();
  }
}

SheetList ListSheets() {
  try {
    return {Stocks().ListText(), ""};
  } catch (const modules::ModuleError& error) {
    return {"", std::string("no label templates can be read: ") + error.what()};
  }
}

}  // namespace kestovar
