#pragma once

#include "params/parameters.h"
#include "ui/program.h"

namespace kestovar {

// The parts of the parameter editor's screen. The fields on the screen are the edit buffer.
void DrawParameterScreen(Program& program);  // frame, title and labels on a cleared screen
void ShowParameterValues(Program& program, const Parameters& parameters);  // the entries
void ShowSelectionPrompt(Program& program);  // row 25 while a field is chosen and typed over
void ShowLeavingPrompt(Program& program);    // row 25 once the selection has ended
// The fields as they stand on the screen.
ParameterSet ReadParameterFields(Program& program, const Parameters& parameters);

}  // namespace kestovar
