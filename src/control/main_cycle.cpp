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

void EmptyNameTable(LabelJob& job) {
  for (int i = 1; i <= LabelJob::kNameTableSize; ++i) job.NameTable[i].clear();
}

// Drive A, the colour scheme and the numbers taken from the parameters.
void PrepareLabelJob(Program& program, ProgramState& s) {
  const ParameterSet& settings = s.parameters.settings;
  SelectDriveA(program.platform, s.driveRoutine);
  ChooseColorScheme(settings.MonitorParam, program.colours);
  EmptyNameTable(s.labelJob);
  s.printer.HorizontalTab = NumericValue(settings.TabParam);
  s.printer.ReadyFlagValue = NumericValue(settings.ReadyFlagParam);
}

// From the main menu's return to paper; ends in RestartCycle.
void RunLabelJob(Program& program, ProgramState& s) {
  program.platform.ClearScreen();
  s.labelJob.NameCount = 1;
  s.listing.ListingRow = s.listing.ListingStartRow;
  // All of the table, not only its first entry: a main menu shown afresh after a job of this
  // pass would otherwise print the earlier diskette's names behind the new ones.
  EmptyNameTable(s.labelJob);
  CheckDriveStatus(program, s.listing, s.labelJob);
  PrintLabels(program, s.labelJob, s.printer, s.parameters.settings.PortParam);
}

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
