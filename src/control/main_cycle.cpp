#include "control/main_cycle.h"

#include "control/label_job.h"
#include "control/main_menu.h"
#include "params/parameter_warning.h"

namespace kestovar {
namespace {

void Pass(Program& program) {
  program.platform.SetCursor({.visible = 0});
  bool prepared = false;
  try {
    ParameterWarning(program);
    PrepareLabelJob(program);
    prepared = true;
    MainMenu(program);
    LabelJob(program);
    return;
  } catch (const ShowMainMenuAfresh&) {
  }
  // The help screens and the previews abandon what was running and show the main menu
  // afresh; the pass goes on from there. Help opened at the parameter warning comes back
  // before drive A and the colour scheme were chosen: choose them now, or the menu would be
  // drawn black on black and the label made for the wrong drive.
  if (!prepared) PrepareLabelJob(program);
  for (;;) {
    try {
      MainMenu(program);
      LabelJob(program);
      return;
    } catch (const ShowMainMenuAfresh&) {
    }
  }
}

}  // namespace

void MainCycle(Program& program) {
  for (;;) {
    try {
      Pass(program);
    } catch (const RestartCycle&) {
    }
  }
}

}  // namespace kestovar
