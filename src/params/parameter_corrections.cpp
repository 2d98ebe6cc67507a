#include "params/parameter_corrections.h"

#include <string>

#include "platform/printer_port.h"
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

  // Written as the digit alone: a value such as "1.0" from the file is type 1.
  const int type = NumericValue(p.PrinterTypeParam);
  p.PrinterTypeParam = std::to_string(type >= 1 && type <= kPrinterTypes ? type : 1);
}

void CorrectLoadedParameters(ParameterSet& p) {
  const std::optional<int> port = PrinterPortNumber(p.PortParam);
  p.PortParam = port ? std::to_string(*port) : "";
  CorrectParameters(p);
}

}  // namespace kestovar
