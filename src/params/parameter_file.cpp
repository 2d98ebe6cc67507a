#include "params/parameter_file.h"

#include "params/bottom_row.h"
#include "params/file_recovery.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

constexpr int kChannel = 1;
constexpr int kEntries = 5;

Text ParameterFileName(const ProgramState& state) {
  return state.FileDrivePrefix + state.ParamFileName;
}

// Ends the handling of a trapped failure; the caller shows the recovery screen.
void AbandonTrappedAttempt(Platform& pf) {
  pf.CloseAllFiles();
  pf.ResumeAt();
  pf.ClearTrap();
}

// One load attempt. Entries read before a failure keep their new texts.
bool TryLoad(Program& program) {
  Platform& pf = program.platform;
  ProgramState& s = program.state;
  s.ParamsNotLoaded = true;
  pf.TrapErrors();
  try {
    pf.OpenFile('I', kChannel, ParameterFileName(s));
    for (int entry = 1; entry <= kEntries; ++entry) {
      s.Parameters.Entry(entry) = pf.ReadField(kChannel);
    }
    pf.CloseAllFiles();
  } catch (const TrappedFailure&) {
    AbandonTrappedAttempt(pf);
    return false;
  }
  s.ParamsNotLoaded = false;
  pf.ClearTrap();
  return true;
}

// A save only replaces a file that is already there; its content is not read.
bool ParameterFileFound(Program& program) {
  Platform& pf = program.platform;
  pf.TrapErrors();
  ClearBottomRow(pf);
  PrintAt(pf, 25, 28, "Checking For INITIAL2 file");
  try {
    pf.OpenFile('I', kChannel, ParameterFileName(program.state));
    pf.CloseAllFiles();
  } catch (const TrappedFailure&) {
    AbandonTrappedAttempt(pf);
    return false;
  }
  pf.ClearTrap();
  return true;
}

// Not trapped: a diskette that is full or write-protected ends the program. The drive
// replaces the old file only when the new one is complete, so the old one then stays whole.
void WriteParameterFile(Program& program) {
  Platform& pf = program.platform;
  ProgramState& s = program.state;
  ClearBottomRow(pf);
  pf.SetCursor({.row = 25, .column = 1});
  pf.PrintBlanks(25);
  pf.PrintText("Saving Parameter Values to Disk");
  pf.OpenFile('O', kChannel, ParameterFileName(s));
  for (int entry = 1; entry <= kEntries; ++entry) {
    pf.WriteText(kChannel, s.Parameters.Entry(entry), true);
  }
  pf.CloseAllFiles();
}

}  // namespace

void LoadParameters(Program& program) {
  while (!TryLoad(program)) FileRecovery(program);
}

void SaveParameters(Program& program) {
  while (!ParameterFileFound(program)) {
    FileRecovery(program);
    if (program.state.ParamsNotLoaded) {
      // With no file loaded yet, the drive just named is tried for a load, as at start-up;
      // the values just edited give way to the file's.
      LoadParameters(program);
      program.finishStartUp();
      throw RestartCycle{};
    }
  }
  WriteParameterFile(program);
  throw RestartCycle{};
}

}  // namespace kestovar
