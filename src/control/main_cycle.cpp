#include "control/main_cycle.h"

#include "control/label_job.h"
#include "control/main_menu.h"
#include "params/parameter_warning.h"

namespace kestovar {
namespace {

void Pass(Program& program, ProgramState& state) {
  program.platform.SetCursor({.visible = 0});
  bool prepared = false;
  try {
    ParameterWarning(program, state.parameters);
    PrepareLabelJob(program, state);
    prepared = true;
    MainMenu(program, state);
    RunLabelJob(program, state);
    return;
  } catch (const ShowMainMenuAfresh&) {
  }
  // The help screens and the previews abandon what was running and show the main menu
  // afresh; the pass goes on from there. Help opened at the parameter warning comes back
  // before drive A and the colour scheme were chosen: choose them now, or the menu would be
  // drawn black on black and the label made for the wrong drive.
  if (!prepared) PrepareLabelJob(program, state);
  for (;;) {
    try {
      MainMenu(program, state);
      RunLabelJob(program, state);
      return;
    } catch (const ShowMainMenuAfresh&) {
    }
  }
}

}  // namespace

void MainCycle(Program& program, ProgramState& state) {
  for (;;) {
    try {
      Pass(program, state);
    } catch (const RestartCycle&) {
    }
  }
}

}  // namespace kestovar
