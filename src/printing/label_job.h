#pragma once

#include <array>

#include "platform/text.h"

namespace kestovar {

// What a label job prints: the heading the label options chose, and the names the directory
// capture found. LabelName and IncludeDate keep their values from one pass to the next.
struct LabelJob {
  static constexpr int kNameTableSize = 120;

  Text LabelName;
  bool IncludeDate = false;
  std::array<Text, kNameTableSize + 1> NameTable;  // entries 1 to 120
  int NameCount = 0;
};

}  // namespace kestovar
