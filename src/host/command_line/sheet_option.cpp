#include "host/command_line/sheet_option.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "drawing/sheet_layout.h"
#include "host/command_line/option_scan.h"
#include "stock/stock_library.h"
#include "stock/stock_list.h"

namespace kestovar {
namespace {

// A path to something on disk is no stock's name, whatever it ends in: a folder or a file
// without the suffix would otherwise be answered with the nearest stock names.
bool NamesAFile(const std::string& name) {
  if (name.ends_with(".xml") || name.ends_with(".XML") || name.ends_with(".template")) return true;
  std::error_code failure;
  return name.find('/') != std::string::npos && std::filesystem::exists(name, failure);
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string ChooseSheet(const SheetChoice& choice, drawing::DrawingOptions& drawing) {
  constexpr const char* onlyFromAFile = "--part: a part is chosen from a --sheet FILE.xml";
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
  const stock::StockLibrary library(stock::InstalledTemplateFolders());
  const stock::StockSheet found =
      file ? library.FromFile(choice.name, choice.part) : library.Find(choice.name);
  if (!found.sheet) return "--sheet " + Quoted(choice.name) + ": " + found.refusal;
  drawing.sheet = *found.sheet;
  return "";
}

std::string StockHelp() {
  return "; or any rectangle stock of the label templates installed (the package glabels-data) "
         "by its maker and part, such as avery-5196 or \"Herma 8803\", or a template file of "
         "one's own, FILE.xml (--sheet list lists the stocks). A label smaller than 3 1/2 x 1 "
         "inch, or a square one such as a 3 1/2-inch diskette's, takes a whole label job, its "
         "labels one under the other, scaled to fit; a label that would scale it below 60 % is "
         "refused";
}

std::string SheetListText() {
  return stock::StockListText(stock::StockLibrary(stock::InstalledTemplateFolders()));
}

}  // namespace kestovar

namespace kestovar {

std::string PrintSheetList() {
  // A list that standard output does not take whole is no list.
  if (std::fputs(SheetListText().c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return "";
  return std::string("cannot write the list of stocks: ") + std::strerror(errno);
}

}  // namespace kestovar
