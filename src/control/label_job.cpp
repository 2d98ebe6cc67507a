#include "control/label_job.h"

#include "directory/drive_status.h"
#include "directory/select_drive.h"
#include "printing/print_labels.h"
#include "ui/color_scheme.h"
#include "ui/numeric_value.h"

namespace kestovar {
namespace {

void EmptyNameTable(LabelJob& job) {
  for (int i = 1; i <= LabelJob::kNameTableSize; ++i) job.NameTable[i].clear();
}

}  // namespace

void PrepareLabelJob(Program& program, ProgramState& s) {
  const ParameterSet& settings = s.parameters.settings;
  SelectDriveA(program.platform, s.driveRoutine);
  ChooseColorScheme(program.platform, settings.MonitorParam, program.colours);
  EmptyNameTable(s.labelJob);
  s.printer.HorizontalTab = NumericValue(settings.TabParam);
  s.printer.ReadyFlagValue = NumericValue(settings.ReadyFlagParam);
}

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

}  // namespace kestovar
