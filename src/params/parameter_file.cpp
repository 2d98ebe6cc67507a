#include "params/parameter_file.h"

#include "params/bottom_row.h"
#include "params/file_recovery.h"
#include "ui/attempt_under_trap.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

constexpr int kChannel = 1;
constexpr int kEntries = 5;

Text ParameterFileName(const ProgramState& state) {
  return state.FileDrivePrefix + state.ParamFileName;
}

// One load attempt. Entries read before a failure keep their new texts.
bool TryLoad(Program& program) {
  Platform& pf = program.platform;
  ProgramState& s = program.state;
  s.ParamsNotLoaded = true;
  const bool loaded = AttemptUnderTrap(pf, [&] {
    pf.OpenFile('I', kChannel, ParameterFileName(s));
    for (int entry = 1; entry <= kEntries; ++entry) {
      s.Parameters.Entry(entry) = pf.ReadField(kChannel);
    }
    pf.CloseAllFiles();
  });
  if (loaded) s.ParamsNotLoaded = false;
  return loaded;
}

// A save only replaces a file that is already there; its content is not read.
bool ParameterFileFound(Program& program) {
  Platform& pf = program.platform;
  return AttemptUnderTrap(pf, [&] {
    ClearBottomRow(pf);
    PrintAt(pf, 25, 28, "Checking For INITIAL2 file");
    pf.OpenFile('I', kChannel, ParameterFileName(program.state));
    pf.CloseAllFiles();
  });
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
      program.Above().FinishStartUp();
      throw RestartCycle{};
    }
  }
  WriteParameterFile(program);
  throw RestartCycle{};
}

}  // namespace kestovar
