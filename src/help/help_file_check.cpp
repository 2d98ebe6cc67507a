#include "help/help_file_check.h"

#include "help/help_file_names.h"
#include "ui/screen_pos.h"

namespace kestovar {

bool HelpFilesFound(Program& program) {
  Platform& pf = program.platform;
  PrintAt(pf, 25, 1, Text(79, ' '));
  PrintAt(pf, 25, 30, "Checking For HELP files");
  // Only the first file is looked for: the others are taken to lie beside it.
  pf.TrapErrors();
  try {
    pf.OpenFile('I', 1, program.state.FileDrivePrefix + HelpFileName(1));
    pf.CloseAllFiles();
    pf.ClearTrap();
    return true;
  } catch (const TrappedFailure&) {
    pf.CloseAllFiles();
    pf.ResumeAt();
    pf.ClearTrap();
    return false;
  }
}

}  // namespace kestovar
