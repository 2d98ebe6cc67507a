#pragma once

#include "ui/program_state.h"

namespace kestovar {

// The date question, the label name and the diskette prompt, over the main menu's lower half.
void LabelOptions(Program& program);

}  // namespace kestovar
