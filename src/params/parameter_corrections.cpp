#include "params/parameter_corrections.h"

#include "ui/numeric_value.h"

namespace kestovar {
namespace {

constexpr int kMostTab = 40;
constexpr int kPrinterTypes = 4;
constexpr int kPorts = 3;

}  // namespace

void CorrectParameters(ParameterSet& p) {
  const int tab = NumericValue(p.TabParam);
  if (tab > kMostTab) {
    p.TabParam = "40";
  } else if (tab < 0) {
    p.TabParam = "0 ";
  }

  const int port = NumericValue(p.PortParam);
  p.PortParam = port >= 1 && port <= kPorts ? "LPT" + p.PortParam : "LPT1";

  const int type = NumericValue(p.PrinterTypeParam);
  if (type < 1 || type > kPrinterTypes) p.PrinterTypeParam = "1";
}

}  // namespace kestovar
