/*
 * Draws a boxed prompt and ends the program after two keys in a row: an exit key, then Enter.
 * Another key at either step throws RestartCycle, so ConfirmExit does not return to its caller. On
 * success Shutdown runs the credits screen in mode "END", puts the cursor at the top left and ends
 * the program.
 */
#include "control/confirm_exit.h"

#include <algorithm>

#include "info/credits_screen.h"
#include "ui/glyphs.h"
#include "ui/key_readers.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

// Height and width are distances between corners, not cell counts: the corners stand on rows 9 and
// 18 and columns 25 and 55.
constexpr int kTop = 9, kLeft = 25, kHeight = 9, kWidth = 30;

void PutGlyph(Platform& pf, int row, int column, int code) {
  PrintAt(pf, row, column, Glyph(code));
}

// The box grows from two opposite corners at once.
void DrawBox(Platform& pf) {
  PutGlyph(pf, kTop, kLeft, 201);
  PutGlyph(pf, kTop + kHeight, kLeft, 200);
  PutGlyph(pf, kTop, kLeft + kWidth, 187);
  PutGlyph(pf, kTop + kHeight, kLeft + kWidth, 188);
  // The sides stop at i = 8 and the top and bottom at i = 29, one short of the corners already
  // drawn.
  for (int i = 1; i <= std::max(kWidth, kHeight); ++i) {
    if (i <= kHeight - 1) {
      PutGlyph(pf, kTop + i, kLeft, 186);
      PutGlyph(pf, kTop + kHeight - i, kLeft + kWidth, 186);
    }
    if (i <= kWidth - 1) {
      PutGlyph(pf, kTop, kLeft + i, 205);
      PutGlyph(pf, kTop + kHeight, kLeft + kWidth - i, 205);
    }
  }
}

bool IsExitKey(const KeyResults& k) { return k.LastKey == "X" || IsEscape(k); }

[[noreturn]] void Shutdown(Program& program, Text& creditsMode) {
  creditsMode = "END";
  CreditsScreen(program, creditsMode);
  program.platform.SetCursor({.row = 1, .column = 1});
  program.platform.EndProgram(0);
}

}  // namespace

void ConfirmExit(Program& program, Text& creditsMode) {
  Platform& pf = program.platform;
  // A reference, so each test below sees the key just read.
  const KeyResults& k = program.keys;
  const ColorScheme& c = program.colours;
  pf.SetColours(c.white, c.black);
  pf.ClearScreen();
  DrawBox(pf);
  pf.SetColours(c.black, c.white);
  PrintAt(pf, 12, 37, " e'X`it ");
  PrintAt(pf, 15, 31, "Confirm  Selection ");
  PrintAt(pf, 16, 30, " Press Same Key Again ");
  pf.SetColours(c.white, c.black);
  WaitKey(program);
  if (!IsExitKey(k)) throw RestartCycle{};
  // As long as the line it covers, 22 characters, so nothing of that line is left showing.
  PrintAt(pf, 16, 30, "   Now Press ENTER    ");
  WaitKey(program);
  if (!IsEnter(k)) throw RestartCycle{};
  Shutdown(program, creditsMode);
}

}  // namespace kestovar
