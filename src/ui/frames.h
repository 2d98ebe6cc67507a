#pragma once

#include "ui/program_state.h"

namespace kestovar {

void SetBoxChars(BoxChars& box);

// Outline only, in the current colours: W + 2 columns wide and H + 1 rows high from P.
void DrawSingleFrame(Program& program, int pos, int width, int height);
void DrawDoubleFrame(Program& program, int pos, int width, int height);

}  // namespace kestovar
