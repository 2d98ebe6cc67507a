#pragma once

#include "platform/text.h"

namespace kestovar {

struct Program;

// The twelve box characters, set once at start-up.
struct BoxChars {
  Text doubleTopLeft, doubleTopRight, doubleBottomLeft, doubleBottomRight;
  Text doubleHorizontal, doubleVertical;
  Text singleTopLeft, singleTopRight, singleBottomLeft, singleBottomRight;
  Text singleHorizontal, singleVertical;
};

void SetBoxChars(BoxChars& box);

// Outline only, in the current colours: W + 2 columns wide and H + 1 rows high from P.
void DrawSingleFrame(Program& program, int pos, int width, int height);
void DrawDoubleFrame(Program& program, int pos, int width, int height);

}  // namespace kestovar
