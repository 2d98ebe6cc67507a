#include "help/help_screens.h"

#include "help/help_file_check.h"
#include "help/help_file_recovery.h"
#include "help/help_viewer.h"

namespace kestovar {

void HelpScreens(Program& program) {
  while (!HelpFilesFound(program)) HelpFileRecovery(program);
  ShowHelpScreens(program);
}

}  // namespace kestovar
