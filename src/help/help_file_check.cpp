#include "help/help_file_check.h"

#include "help/help_file_names.h"
#include "ui/attempt_under_trap.h"
#include "ui/bottom_row.h"
#include "ui/file_channel.h"
#include "ui/screen_pos.h"

namespace kestovar {

bool HelpFilesFound(Program& program, const Text& fileDrivePrefix) {
  Platform& pf = program.platform;
  ClearBottomRow(pf);
  PrintAt(pf, 25, 30, "Checking For HELP files");
  // Only the first file is looked for: the others are taken to lie beside it.
  return AttemptUnderTrap(pf, [&] {
    pf.OpenFile('I', kFileChannel, fileDrivePrefix + HelpFileName(1));
    pf.CloseAllFiles();
  });
}

}  // namespace kestovar
