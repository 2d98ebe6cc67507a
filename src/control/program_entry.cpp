#include "control/program_entry.h"

namespace kestovar {

// Placeholder until start-up and the main cycle land: the version line, then any key ends.
void RunProgram(Program& program) {
  Platform& pf = program.platform;
  pf.ClearScreen();
  pf.PrintText("Ver 1.16 `KESTOVAR' 05/18/87", true);
  while (pf.PollKey().empty()) {
  }
  pf.EndProgram();
}

}  // namespace kestovar
