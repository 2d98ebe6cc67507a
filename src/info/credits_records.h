#pragma once

#include <array>

#include "ui/program.h"

namespace kestovar {

// One text of the credits screen, written at its place in two colour scheme entries.
struct CreditsRecord {
  int row;
  int column;
  int ColorScheme::*foreground;
  int ColorScheme::*background;
  Text text;
};

// The records in the order they are written: 1 to 16 make the screen, 17 to 19 the key prompt.
const std::array<CreditsRecord, 19>& CreditsRecords();

}  // namespace kestovar
