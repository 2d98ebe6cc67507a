/*
 * Alternates the file check with the drive question, which changes the prefix the next check uses,
 * until the check succeeds; then the viewer takes over.
 */
#include "help/help_screens.h"

#include "help/help_file_check.h"
#include "help/help_file_recovery.h"
#include "help/help_viewer.h"

namespace kestovar {

void HelpScreens(Program& program, Text& fileDrivePrefix) {
  while (!HelpFilesFound(program, fileDrivePrefix)) HelpFileRecovery(program, fileDrivePrefix);
  ShowHelpScreens(program, fileDrivePrefix);
}

}  // namespace kestovar
