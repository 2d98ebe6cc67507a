// The stock module, kestovar-stock.so: the label templates, with libxml2.
#include "stock/stock_module.h"

#include "stock/stock_library.h"
#include "stock/stock_list.h"

namespace kestovar::stock {
namespace {

class TemplateStockModule final : public StockModule {
 public:
  StockSheet Find(std::string_view name) const override { return Library().Find(name); }
  StockSheet FromFile(const std::filesystem::path& file, std::string_view part) const override {
    return Library().FromFile(file, part);
  }
  std::string ListText() const override { return StockListText(Library()); }

 private:
  // Read when asked: a command asks once.
  static StockLibrary Library() { return StockLibrary(InstalledTemplateFolders()); }
};

}  // namespace
}  // namespace kestovar::stock

extern "C" __attribute__((visibility("default"))) const kestovar::stock::StockModule*
kestovar_stock_module() {
  static const kestovar::stock::TemplateStockModule module;
  return &module;
}
