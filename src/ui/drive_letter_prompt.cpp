/*
 * Prints the question and reads a one-character field, both again after a blank, since the colours
 * and prompt are set inside the loop.
 */
#include "ui/drive_letter_prompt.h"

#include "ui/field_editor.h"
#include "ui/screen_pos.h"

namespace kestovar {

Text AskForDriveLetter(Program& program) {
  constexpr int kFieldPos = ScreenPos(12, 54);
  for (;;) {
    program.platform.SetColours(7);
    PrintAt(program.platform, 12, 27, "Enter Correct Drive Letter   ");
    Text answer = EditField(program, kFieldPos, 1, true);
    if (answer != " ") return answer;
  }
}

}  // namespace kestovar
