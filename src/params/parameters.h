#pragma once

#include <array>

#include "platform/text.h"

namespace kestovar {

// The five settings of the parameter file, as texts.
struct ParameterSet {
  Text TabParam;
  Text PrinterTypeParam;
  Text ReadyFlagParam;
  Text PortParam;
  Text MonitorParam;

  // Entries 1 to 5 in file order.
  Text& Entry(int number);
  const Text& Entry(int number) const;
};

// What the parameter subsystem keeps for the whole run: the settings, the file they come
// from, and where the editor shows them.
struct Parameters {
  ParameterSet settings;
  bool ParamsNotLoaded = false;
  // Empty, or the drive letter and ":" of the parameter file; the help files lie there too.
  Text FileDrivePrefix;

  // Set once at start-up.
  Text ParamFileName;
  std::array<int, 6> ParamFieldPos{};         // indexed 1 to 5
  std::array<int, 6> ParamFieldLastOffset{};  // indexed 1 to 5
};

}  // namespace kestovar
