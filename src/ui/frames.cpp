/*
 * Draws box outlines from code page 437 characters. SetBoxChars must have filled the program's box
 * record first; the single and double versions then differ just in the six pieces they pick from
 * it for DrawFrame.
 */
#include "ui/frames.h"

#include "ui/glyphs.h"
#include "ui/program.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

// Holds references into BoxChars, so it must not outlive that record; both callers build it for
// the one call.
struct FrameGlyphs {
  const Text& topLeft;
  const Text& horizontal;
  const Text& topRight;
  const Text& vertical;
  const Text& bottomLeft;
  const Text& bottomRight;
};

Text Repeat(const Text& piece, int times) {
  Text run;
  for (int i = 0; i < times; ++i) run += piece;
  return run;
}

// Positions count 80 to a row. Width 3 and height 2 give corners at pos and pos + 4, sides at pos
// + 80 and pos + 84, and the bottom from pos + 160: five columns by three rows. The sides are
// printed cell by cell, which leaves the inside untouched.
void DrawFrame(Platform& platform, const FrameGlyphs& g, int pos, int width, int height) {
  MoveToScreenPos(platform, pos);
  platform.PrintText(g.topLeft + Repeat(g.horizontal, width) + g.topRight);
  for (int i = 1; i <= height - 1; ++i) {
    MoveToScreenPos(platform, pos + 80 * i);
    platform.PrintText(g.vertical);
    MoveToScreenPos(platform, pos + 80 * i + width + 1);
    platform.PrintText(g.vertical);
  }
  MoveToScreenPos(platform, pos + 80 * height);
  platform.PrintText(g.bottomLeft + Repeat(g.horizontal, width) + g.bottomRight);
}

}  // namespace

void SetBoxChars(BoxChars& box) {
  box.doubleTopLeft = Glyph(201);
  box.doubleTopRight = Glyph(187);
  box.doubleBottomLeft = Glyph(200);
  box.doubleBottomRight = Glyph(188);
  box.doubleHorizontal = Glyph(205);
  box.doubleVertical = Glyph(186);
  box.singleTopLeft = Glyph(218);
  box.singleTopRight = Glyph(191);
  box.singleBottomLeft = Glyph(192);
  box.singleBottomRight = Glyph(217);
  box.singleHorizontal = Glyph(196);
  box.singleVertical = Glyph(179);
}

void DrawSingleFrame(Program& program, int pos, int width, int height) {
  const BoxChars& b = program.box;
  DrawFrame(program.platform,
            {b.singleTopLeft, b.singleHorizontal, b.singleTopRight, b.singleVertical,
             b.singleBottomLeft, b.singleBottomRight},
            pos, width, height);
}

void DrawDoubleFrame(Program& program, int pos, int width, int height) {
  const BoxChars& b = program.box;
  DrawFrame(program.platform,
            {b.doubleTopLeft, b.doubleHorizontal, b.doubleTopRight, b.doubleVertical,
             b.doubleBottomLeft, b.doubleBottomRight},
            pos, width, height);
}

}  // namespace kestovar
