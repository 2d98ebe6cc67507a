#pragma once

#include "ui/program_state.h"

namespace kestovar {

// The parts of the parameter editor's screen. The fields on the screen are the edit buffer.
void DrawParameterScreen(Program& program);  // frame, title and labels on a cleared screen
void ShowParameterValues(Program& program);  // the five entries over their fields
void ShowSelectionPrompt(Program& program);  // row 25 while a field is chosen and typed over
void ShowLeavingPrompt(Program& program);    // row 25 once the selection has ended
ParameterSet ReadParameterFields(Program& program);  // the fields as they stand on the screen

}  // namespace kestovar
