#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "stock/stock_sheet.h"

namespace kestovar::stock {

// What the stock module offers: the label templates, read with libxml2, which loads only for
// a sheet that is none of the built-in ones.
class StockModule {
 public:
  // As StockLibrary's Find and FromFile, on the templates installed.
  virtual StockSheet Find(std::string_view name) const = 0;
  virtual StockSheet FromFile(const std::filesystem::path& file, std::string_view part) const = 0;
  // As StockListText.
  virtual std::string ListText() const = 0;

 protected:
  ~StockModule() = default;
};

inline constexpr char kStockModuleFile[] = "kestovar-stock.so";
// extern "C" const StockModule* kestovar_stock_module();
inline constexpr char kStockModuleEntry[] = "kestovar_stock_module";

}  // namespace kestovar::stock
