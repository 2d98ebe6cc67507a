#pragma once

#include "printing/label_lines.h"

namespace kestovar {

// Names 1 to 36 under the emphasized heading; the printer readiness is checked first.
void PrintFirstLabel(const LabelPrint& print);
// Names 37 to 72.
void PrintSecondLabel(const LabelPrint& print);
// Names 73 to 112.
void PrintThirdLabel(const LabelPrint& print);

}  // namespace kestovar
