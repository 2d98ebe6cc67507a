#pragma once

#include "platform/text.h"

namespace kestovar {

struct Program;

// The gap that runs along a track of cells of one attribute while a screen waits for a key.
struct WaitingMarker {
  Text text;
  int currentRow = 0;
  int currentColumn = 0;
  int currentCharacter = 0;
  int previousRow = 0;
  int previousColumn = 0;
  int previousCharacter = 0;
  int trackAttribute = 0;
  int trackForeground = 0;
  int trackBackground = 0;
};

void StartMarker(Program& program, int row, int column);
void MarkerStep(Program& program);

}  // namespace kestovar
