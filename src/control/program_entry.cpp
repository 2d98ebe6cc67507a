/*
 * Start-up must come first: the main cycle uses the constants and parameters it sets.
 */
#include "control/program_entry.h"

#include "control/main_cycle.h"
#include "control/start_up.h"

namespace kestovar {

void RunProgram(Program& program, ProgramState& state) {
  StartUp(program, state);
  MainCycle(program, state);
}

}  // namespace kestovar
