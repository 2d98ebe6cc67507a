#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "stock/label_template.h"
#include "stock/stock_sheet.h"
#include "stock/template_file.h"
#include "stock/template_folders.h"

namespace kestovar::stock {

// A stock of the templates, as a sheet or as the reason it is none.
struct StockEntry {
  std::string name;
  StockSheet found;
};

// The label templates installed, the user's own first: every maker's part by its name, and
// the sizes of the papers they name.
class StockLibrary {
 public:
  explicit StockLibrary(const TemplateFolders& folders);

  // The library's own folder holds templates.
  bool Installed() const { return installed_; }
  // The stock a name stands for ("avery-5196", "Avery 5196"), or the line that says why
  // there is none: not installed, matching no name (with the nearest names), or not printable.
  StockSheet Find(std::string_view name) const;
  // The template of a file of one's own; `part` picks one of several ("" for the only one).
  StockSheet FromFile(const std::filesystem::path& file, std::string_view part) const;
  // Every template installed, by name.
  std::vector<StockEntry> Stocks() const;
  // The paper a sheet is drawn on, by its name when a paper size of the library matches it.
  std::string PaperName(double width, double height) const;

 private:
  StockSheet SheetOfTemplate(const LabelTemplate& found, const std::string& name) const;
  const LabelTemplate* Named(std::string_view brand, std::string_view part) const;

  std::vector<LabelTemplate> templates_;
  std::map<std::string, PaperSize> papers_;
  bool installed_ = false;
  std::string unreadable_;  // the first of the user's own files that cannot be read, and why
};

}  // namespace kestovar::stock
