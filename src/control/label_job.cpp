#include "control/label_job.h"

#include "directory/drive_status.h"
#include "directory/select_drive.h"
#include "printing/print_labels.h"
#include "ui/color_scheme.h"
#include "ui/numeric_value.h"

namespace kestovar {
namespace {

void EmptyNameTable(ProgramState& s) {
  for (int i = 1; i <= ProgramState::kNameTableSize; ++i) s.NameTable[i].clear();
}

}  // namespace

void PrepareLabelJob(Program& program) {
  ProgramState& s = program.state;
  SelectDriveA(program);
  ChooseColorScheme(s);
  EmptyNameTable(s);
  s.HorizontalTab = NumericValue(s.Parameters.TabParam);
  s.ReadyFlagValue = NumericValue(s.Parameters.ReadyFlagParam);
}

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

}  // namespace kestovar
