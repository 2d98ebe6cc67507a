/*
 * Recognises a printer name by its upper-cased text and gives its port digit.
 */
#include "platform/printer_port.h"

#include <cctype>

namespace kestovar {

std::optional<int> PrinterPortNumber(const Text& name) {
  Text upper;
  for (char c : name) upper.push_back(static_cast<char>(std::toupper(Code(c))));
  // Only a fifth character can be the colon: "lpt2:" gives 2.
  if (upper.size() == 5 && upper.back() == ':') upper.pop_back();
  if (upper.size() == 4 && upper.starts_with("LPT") && upper[3] >= '1' && upper[3] <= '3') {
    return upper[3] - '0';
  }
  return std::nullopt;
}

}  // namespace kestovar
