/*
 * Draws the home screen once and then acts on keys until the user continues. C or Enter is the one
 * way to a normal return, after LabelOptions has filled the job; the other ways out are
 * exceptions, which the main cycle catches or lets through. The outline and its marker must be
 * drawn before the loop, since waiting for a key also keeps the marker running.
 */
#include "control/main_menu.h"

#include "control/confirm_exit.h"
#include "control/label_options.h"
#include "info/product_previews.h"
#include "params/parameter_editor.h"
#include "ui/frames.h"
#include "ui/glyphs.h"
#include "ui/key_readers.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"
#include "ui/waiting_marker.h"

namespace kestovar {
namespace {

constexpr int kOutlineColour = 15;  // the same on both monitor types

void DrawTitleAndText(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.SetColours(c.lightGreen);
  DrawDoubleFrame(program, 110, 20, 2);
  pf.SetColours(c.yellow);
  PrintAt(pf, 3, 32, "``K E S T O V A R''");
  pf.SetColours(c.lightGreen);
  DrawDoubleFrame(program, 327, 65, 7);
  pf.SetColours(c.white);
  PrintAt(pf, 6, 9, "     This program reads the file directory of the diskette");
  PrintAt(pf, 7, 9, "            in Drive A and prints a Directory Label.");
  PrintAt(pf, 8, 9,
          "   Up to 36 files are printed on a standard 3" + Glyph(171) + "\" x 1\" label.");
  PrintAt(pf, 10, 9, " When more than 36 files a 2nd label is printed, for a total of");
  PrintAt(pf, 11, 9, "up to 72 files. If still more files a 3rd label will be printed.");
  pf.SetColours(c.white, c.black);
  PrintAt(pf, 13, 31, "`F1' for Help Screen");
}

void DrawPromptLine(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  // Sets the background back to blue after the black of the F1 line. DrawOtherProducts and
  // DrawOutline name only a foreground, so they have to come after this.
  pf.SetColours(c.yellow, c.blue);
  pf.SetCursor({.row = 25, .column = 24});
  PrintPrompt(pf, {{"'", c.yellow},
                   {"C", c.brightWhite},
                   {"`ontinue      ", c.yellow},
                   {"ESC", c.brightWhite},
                   {"ape    '", c.yellow},
                   {"P", c.brightWhite},
                   {"`arameters", c.yellow}});
}

void DrawOtherProducts(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.SetColours(c.cyan);
  PrintAt(pf, 16, 16, "For information about other R A R Ovevor products");
  PrintAt(pf, 18, 26, "   press the Q, V, or M key  ");
  // Prints the three letters again over the cyan line. That line starts at column 26 and Q is its
  // 14th character, hence column 39; a change to the text moves these columns.
  pf.SetColours(c.yellow);
  PrintAt(pf, 18, 39, "Q");
  PrintAt(pf, 18, 42, "V");
  PrintAt(pf, 18, 48, "M");
}

// One closed line that narrows at row 17; the waiting marker runs along it.
void DrawOutline(Platform& pf) {
  pf.SetColours(kOutlineColour);
  // The pieces must meet: from the corner at column 14 the 51 line glyphs fill 15 to 65, and the
  // next corner falls on 66, the right side of row 16. The steps on row 17 lead in the same way to
  // columns 56 and 24, the sides of row 18.
  PrintAt(pf, 15, 14, Glyph(218) + Glyph(196, 51) + Glyph(191));
  PrintAt(pf, 16, 66, Glyph(179));
  PrintAt(pf, 17, 56, Glyph(218) + Glyph(196, 9) + Glyph(217));
  PrintAt(pf, 18, 56, Glyph(179));
  PrintAt(pf, 19, 24, Glyph(192) + Glyph(196, 31) + Glyph(217));
  PrintAt(pf, 18, 24, Glyph(179));
  PrintAt(pf, 17, 14, Glyph(192) + Glyph(196, 9) + Glyph(191));
  PrintAt(pf, 16, 14, Glyph(179));
}

void DrawMainMenu(Program& program) {
  Platform& pf = program.platform;
  pf.SetColours(std::nullopt, program.colours.blue);
  pf.ClearScreen();
  DrawTitleAndText(program);
  DrawPromptLine(program);
  DrawOtherProducts(program);
  DrawOutline(pf);
  StartMarker(program, 15, 40);
  // Stands in the outline's bottom edge, at columns 36 to 44, so it must be printed after the
  // outline.
  PrintAt(pf, 19, 36, "Thank You");
}

}  // namespace

void MainMenu(Program& program, ProgramState& state) {
  DrawMainMenu(program);
  for (;;) {
    const Text key = WaitKeyWithMarker(program);
    if (key == "C" || IsEnter(program.keys)) {
      LabelOptions(program, state.labelJob);
      return;
    }
    if (key == "P") ParameterEditor(program, state.parameters, state.printer.codes);
    if (key == "Q" || key == "V" || key == "M") ProductPreviews(program);
    if (key == "X" || IsEscape(program.keys)) ConfirmExit(program, state.CreditsMode);
    // A key that chose nothing ends here, and the screen stays as it is. The exit confirmation
    // never comes back to this line.
    program.platform.Beep();
  }
}

}  // namespace kestovar
