/*
 * Maps the numbers 1 to 5 to the fields of a ParameterSet, so that callers can loop over them;
 * other numbers throw std::out_of_range.
 */
#include "params/parameters.h"

#include <stdexcept>

namespace kestovar {

Text& ParameterSet::Entry(int number) {
  switch (number) {
    case 1:
      return TabParam;
    case 2:
      return PrinterTypeParam;
    case 3:
      return ReadyFlagParam;
    case 4:
      return PortParam;
    case 5:
      return MonitorParam;
    default:
      throw std::out_of_range("parameter number");
  }
}

// The other overload only picks a field and writes nothing, so one switch serves both.
const Text& ParameterSet::Entry(int number) const {
  return const_cast<ParameterSet&>(*this).Entry(number);
}

}  // namespace kestovar
