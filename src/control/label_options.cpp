/*
 * Asks for the date, the name and the diskette in that order, over the lower part of the main
 * menu. The first two answers go straight into the job, so a RestartCycle thrown at the diskette
 * prompt leaves them there for the next pass. A normal return lets the listing of the drive begin.
 */
#include "control/label_options.h"

#include "ui/bottom_row.h"
#include "ui/date_text.h"
#include "ui/field_editor.h"
#include "ui/glyphs.h"
#include "ui/key_readers.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

const Text kLoadReminder = "(Load the printer  with 3" + Glyph(171) + "\" x 1\" labels)";

void ClearLowerHalf(Platform& pf) {
  for (int row = 15; row <= 25; ++row) ClearRow(pf, row);
}

void WriteAnswerPrompt(Program& program) {
  const ColorScheme& c = program.colours;
  program.platform.SetCursor({.row = 17, .column = 12});
  PrintPrompt(program.platform, {{"`", c.white},
                                 {"Y", c.brightWhite},
                                 {"es' or `", c.white},
                                 {"N", c.brightWhite},
                                 {"o'             ", c.white}});
}

// Sets IncludeDate from the answer; Esc throws RestartCycle.
void AskForDate(Program& program, LabelJob& job) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  WriteAnswerPrompt(program);
  for (;;) {
    // The pass began with the cursor hidden; it is turned on here, at the end of the prompt just
    // written.
    pf.SetCursor({.visible = 1});
    const Text key = WaitKey(program);
    if (key == "Y" || IsEnter(program.keys)) {
      pf.SetColours(c.yellow);
      PrintAt(pf, 15, 11, "The  printed label will include today's date (" + DateText(pf) + ")");
      job.IncludeDate = true;
      return;
    }
    if (key == "N") {
      pf.SetColours(c.yellow);
      // The sentence has 45 characters and the question it replaces 47, so without the blanks the
      // question mark would stay on the row.
      PrintAt(pf, 15, 11, "The printed label will NOT print today's date" + Text(20, ' '));
      job.IncludeDate = false;
      return;
    }
    if (IsEscape(program.keys)) throw RestartCycle{};
    pf.Beep();
    WriteAnswerPrompt(program);
  }
}

void EditLabelName(Program& program, LabelJob& job) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.SetColours(c.yellow);
  PrintAt(pf, 17, 12, "with the name  ``                      '' ");
  pf.SetColours(c.red);
  PrintAt(pf, 17, 54, "Edit if desired");
  PrintAt(pf, 18, 54, "then press");
  pf.SetColours(c.brightWhite);
  pf.PrintText(" <ENTER>");
  pf.SetColours(c.yellow);
  // Column 29 follows from the line above: 12, plus 15 characters before the quotes, plus the two
  // quotes. The editor must be given the same place.
  PrintAt(pf, 17, 29, job.LabelName);
  job.LabelName = EditField(program, ScreenPos(17, 29), 21, false);
}

void AskForDiskette(Program& program) {
  Platform& pf = program.platform;
  PrintAt(pf, 22, 13, "Install Target Diskette in Drive A  ");
  pf.SetCursor({.row = 23, .column = 45});
  pf.PrintText(".....and Press any key", true);
  const Text key = WaitKey(program);
  // Here X leaves as Esc does; every other key, Enter included, goes on.
  if (key == "X" || IsEscape(program.keys)) throw RestartCycle{};
}

}  // namespace

void LabelOptions(Program& program, LabelJob& job) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  ClearLowerHalf(pf);
  pf.SetColours(c.red);
  // Row 13 is not cleared: the reminder's 40 characters, from column 20, cover the F1 line at 31
  // to 50.
  pf.SetCursor({.row = 13, .column = 20});
  pf.PrintText(kLoadReminder, true);
  pf.SetColours(c.yellow);
  PrintAt(pf, 15, 11, "Should the printed label include today's date ?");
  AskForDate(program, job);
  EditLabelName(program, job);
  AskForDiskette(program);
}

}  // namespace kestovar
