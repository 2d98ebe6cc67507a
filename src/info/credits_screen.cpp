/*
 * Draws the credits, a frame and a waiting marker and, except in the END mode, holds them until a
 * key is pressed. CreditsScreen takes the version text off the old screen, clears it, then writes
 * the first records, the frame and the marker in turn. The record table is split at kPromptFirst,
 * so the key prompt appears only when a key is waited for.
 */
#include "info/credits_screen.h"

#include "info/credits_records.h"
#include "ui/glyphs.h"
#include "ui/screen_pos.h"
#include "ui/waiting_marker.h"

namespace kestovar {
namespace {

constexpr int kVersionLength = 8;
constexpr int kTop = 13, kBottom = 21, kLeft = 18, kRight = 62;
constexpr int kPromptFirst = 17;  // records from here on make the key prompt

// Whatever stands at the start of row 1 when the screen opens: the version at start-up.
Text ReadVersionText(Platform& pf) {
  Text version;
  for (int column = 1; column <= kVersionLength; ++column) {
    version += Char(pf.ReadCell(1, column, CellPart::kCharacter));
  }
  return version;
}

void WriteRecords(Program& program, int first, int last) {
  const ColorScheme& c = program.colours;
  // Numbers count from 1 and last is included, so 1 to 16 read elements 0 to 15.
  for (int number = first; number <= last; ++number) {
    const CreditsRecord& record = CreditsRecords()[number - 1];
    program.platform.SetColours(c.*record.foreground, c.*record.background);
    PrintAt(program.platform, record.row, record.column, record.text);
  }
}

void DrawFrame(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.SetColours(c.brightWhite, c.blue);
  PrintAt(pf, kTop, kLeft, Glyph(201));
  PrintAt(pf, kBottom, kLeft, Glyph(200));
  PrintAt(pf, kTop, kRight, Glyph(187));
  PrintAt(pf, kBottom, kRight, Glyph(188));
  for (int row = kBottom - 1; row > kTop; --row) {
    PrintAt(pf, row, kLeft, Glyph(186));
    PrintAt(pf, row, kRight, Glyph(186));
  }
  // The corners already stand: 62 - 18 - 1 gives 43 glyphs, for columns 19 to 61.
  const Text edge = Glyph(205, kRight - kLeft - 1);
  PrintAt(pf, kTop, kLeft + 1, edge);
  PrintAt(pf, kBottom, kLeft + 1, edge);
}

// Any key ends the wait, F1 included: the help is not offered here.
void WaitForAnyKey(Program& program) {
  bool pressed = false;
  while (!pressed) {
    pressed = !program.platform.PollKey().empty();
    MarkerStep(program);
  }
}

}  // namespace

void CreditsScreen(Program& program, const Text& creditsMode) {
  Platform& pf = program.platform;
  // Must come before ClearScreen, which would wipe the cells it reads.
  const Text version = ReadVersionText(pf);
  pf.SetColours(program.colours.white, program.colours.blue);
  pf.ClearScreen();
  PrintAt(pf, 1, 1, version);
  WriteRecords(program, 1, kPromptFirst - 1);
  DrawFrame(program);
  program.marker.text.assign(1, ' ');
  StartMarker(program, kTop, kLeft);
  // In this mode no MarkerStep runs here, and the SetColours at the end is skipped too.
  if (creditsMode == "END") return;
  WriteRecords(program, kPromptFirst, static_cast<int>(CreditsRecords().size()));
  WaitForAnyKey(program);
  pf.SetColours(7, 1);
}

}  // namespace kestovar
