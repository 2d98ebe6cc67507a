#include "control/program_entry.h"

#include "control/main_cycle.h"
#include "control/start_up.h"

namespace kestovar {

void RunProgram(Program& program) {
  StartUp(program);
  MainCycle(program);
}

}  // namespace kestovar
