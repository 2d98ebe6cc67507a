/*
 * Paints a cleared screen with the framed notice and the ESC hint, then waits for a drive letter
 * and hands it back through the caller's prefix.
 */
#include "help/help_file_recovery.h"

#include "ui/drive_letter_prompt.h"
#include "ui/frames.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar {

void HelpFileRecovery(Program& program, Text& fileDrivePrefix) {
  Platform& pf = program.platform;
  const ColorScheme& colours = program.colours;
  pf.ClearScreen();
  pf.SetColours(colours.brightWhiteBlinking);
  DrawSingleFrame(program, ScreenPos(9, 17), 44, 4);
  pf.SetColours(colours.white);
  PrintAt(pf, 10, 28, " Cannot Find HELP files  ");
  pf.SetCursor({.visible = 0});
  MoveToScreenPos(pf, ScreenPos(25, 37));
  PrintPrompt(pf, {{"ESC", colours.brightWhite}, {"ape", colours.white}});
  // The answer C gives "C:". An exception from the question skips the assignment, so the old
  // prefix stays.
  fileDrivePrefix = AskForDriveLetter(program) + ":";
}

}  // namespace kestovar
