#pragma once

#include "printing/label_job.h"
#include "ui/program.h"

namespace kestovar {

// The date question, the label name and the diskette prompt, over the main menu's lower half.
// Sets IncludeDate and LabelName.
void LabelOptions(Program& program, LabelJob& job);

}  // namespace kestovar
