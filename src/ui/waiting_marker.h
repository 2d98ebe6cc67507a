#pragma once

#include "ui/program_state.h"

namespace kestovar {

// The gap that runs along a track of cells of one attribute while a screen waits for a key.
void StartMarker(Program& program, int row, int column);
void MarkerStep(Program& program);

}  // namespace kestovar
