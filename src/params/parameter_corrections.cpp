#include "params/parameter_corrections.h"

#include <string>

#include "platform/file_channels.h"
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

  // What is saved must load again as it was: a value that the parameter file cannot give
  // back (one read from a damaged file, or shown over by one) becomes the value it stands
  // for. The monitor stands for the monochrome scheme unless it is exactly "C".
  if (!ReadsBackAsOneField(p.TabParam)) p.TabParam = std::to_string(NumericValue(p.TabParam));
  if (!ReadsBackAsOneField(p.ReadyFlagParam)) {
    p.ReadyFlagParam = std::to_string(NumericValue(p.ReadyFlagParam));
  }
  if (!ReadsBackAsOneField(p.MonitorParam)) p.MonitorParam = "M";
}

void CorrectLoadedParameters(ParameterSet& p) {
  const std::optional<int> port = PrinterPortNumber(p.PortParam);
  p.PortParam = port ? std::to_string(*port) : "";
  CorrectParameters(p);
}

}  // namespace kestovar
