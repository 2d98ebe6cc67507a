#pragma once

#include "ui/program_state.h"

// The pieces a label is sent in, all on the printer channel.
namespace kestovar {

inline constexpr int kPrinterChannel = 1;

void OpenPrinterChannel(Program& program);
void ClosePrinterChannel(Program& program);

void SendCodes(Program& program, const Text& codes);
// ESC 3 n: the paper moves n units at each line end from now on.
void SendLineSpacing(Program& program, int units);
void SendBlankLine(Program& program);
void SendBlankLines(Program& program, int count);
// Four entries from `first` on, in columns 14 wide, after 2 x HorizontalTab blanks.
void SendNameLine(Program& program, int first);
// The heading of a later label: it always carries the date, and the label's number.
void SendLaterHeading(Program& program, int labelNumber);

// `count` blanks; none for a count below 1.
Text Blanks(int count);

}  // namespace kestovar
