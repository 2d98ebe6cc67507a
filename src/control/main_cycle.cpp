#include "control/main_cycle.h"

#include "control/main_menu.h"
#include "directory/drive_status.h"
#include "directory/select_drive.h"
#include "params/parameter_warning.h"
#include "printing/print_labels.h"
#include "ui/color_scheme.h"
#include "ui/numeric_value.h"

namespace kestovar {
namespace {

void TopOfPass(Program& program) {
  ProgramState& s = program.state;
  ParameterWarning(program);
  SelectDriveA(program);
  ChooseColorScheme(s);
  for (int i = 1; i <= ProgramState::kNameTableSize; ++i) s.NameTable[i].clear();
  s.HorizontalTab = NumericValue(s.Parameters.TabParam);
  s.ReadyFlagValue = NumericValue(s.Parameters.ReadyFlagParam);
}

// From the main menu's return to paper; ends in RestartCycle.
void LabelJob(Program& program) {
  ProgramState& s = program.state;
  program.platform.ClearScreen();
  s.NameCount = 1;
  s.ListingRow = s.ListingStartRow;
  s.NameTable[1].clear();
  CheckDriveStatus(program);
  PrintLabels(program);
}

void Pass(Program& program) {
  program.platform.SetCursor({.visible = 0});
  try {
    TopOfPass(program);
    MainMenu(program);
    LabelJob(program);
    return;
  } catch (const ShowMainMenuAfresh&) {
  }
  // The help screens and the previews abandon what was running and show the main menu
  // afresh; the pass goes on from there.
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
