#include "params/parameter_file.h"

#include "params/file_recovery.h"
#include "ui/attempt_under_trap.h"
#include "ui/bottom_row.h"
#include "ui/file_channel.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

constexpr int kEntries = 5;

Text ParameterFileName(const Parameters& parameters) {
  return parameters.FileDrivePrefix + parameters.ParamFileName;
}

// One load attempt. Entries read before a failure keep their new texts.
bool TryLoad(Platform& pf, Parameters& parameters) {
  parameters.ParamsNotLoaded = true;
  const bool loaded = AttemptUnderTrap(pf, [&] {
    pf.OpenFile('I', kFileChannel, ParameterFileName(parameters));
    // The file may have been edited on Linux, where a line ends in a line feed alone.
    for (int entry = 1; entry <= kEntries; ++entry) {
      parameters.settings.Entry(entry) =
          pf.ReadField(kFileChannel, LineEnds::kCarriageReturnOrLineFeed);
    }
    pf.CloseAllFiles();
  });
  if (loaded) parameters.ParamsNotLoaded = false;
  return loaded;
}

// A save only replaces a file that is already there; its content is not read.
bool ParameterFileFound(Platform& pf, const Parameters& parameters) {
  return AttemptUnderTrap(pf, [&] {
    ClearBottomRow(pf);
    PrintAt(pf, 25, 28, "Checking For INITIAL2 file");
    pf.OpenFile('I', kFileChannel, ParameterFileName(parameters));
    pf.CloseAllFiles();
  });
}

// Not trapped: a diskette that is full or write-protected ends the program. The drive
// replaces the old file only when the new one is complete, so the old one then stays whole.
void WriteParameterFile(Platform& pf, const Parameters& parameters) {
  ClearBottomRow(pf);
  pf.SetCursor({.row = 25, .column = 1});
  pf.PrintBlanks(25);
  pf.PrintText("Saving Parameter Values to Disk");
  pf.OpenFile('O', kFileChannel, ParameterFileName(parameters));
  for (int entry = 1; entry <= kEntries; ++entry) {
    pf.WriteText(kFileChannel, parameters.settings.Entry(entry), true);
  }
  pf.CloseAllFiles();
}

}  // namespace

void LoadParameters(Program& program, Parameters& parameters) {
  while (!TryLoad(program.platform, parameters)) FileRecovery(program, parameters);
}

void SaveParameters(Program& program, Parameters& parameters) {
  while (!ParameterFileFound(program.platform, parameters)) {
    FileRecovery(program, parameters);
    if (parameters.ParamsNotLoaded) {
      // With no file loaded yet, the drive just named is tried for a load, as at start-up;
      // the values just edited give way to the file's.
      LoadParameters(program, parameters);
      program.Above().FinishStartUp();
      throw RestartCycle{};
    }
  }
  WriteParameterFile(program.platform, parameters);
  throw RestartCycle{};
}

}  // namespace kestovar
