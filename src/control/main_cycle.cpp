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

void EmptyNameTable(ProgramState& s) {
  for (int i = 1; i <= ProgramState::kNameTableSize; ++i) s.NameTable[i].clear();
}

// Drive A, the colour scheme and the numbers taken from the parameters.
void PrepareLabelJob(Program& program) {
  ProgramState& s = program.state;
  SelectDriveA(program);
  ChooseColorScheme(s);
  EmptyNameTable(s);
  s.HorizontalTab = NumericValue(s.Parameters.TabParam);
  s.ReadyFlagValue = NumericValue(s.Parameters.ReadyFlagParam);
}

// From the main menu's return to paper; ends in RestartCycle.
void LabelJob(Program& program) {
  ProgramState& s = program.state;
  program.platform.ClearScreen();
  s.NameCount = 1;
  s.ListingRow = s.ListingStartRow;
  // All of the table, not only its first entry: a main menu shown afresh after a job of this
  // pass would otherwise print the earlier diskette's names behind the new ones.
  EmptyNameTable(s);
  CheckDriveStatus(program);
  PrintLabels(program);
}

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
