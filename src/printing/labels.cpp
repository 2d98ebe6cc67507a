#include "printing/labels.h"

#include "printing/label_lines.h"
#include "printing/printer_ready.h"
#include "ui/date_text.h"

namespace kestovar {
namespace {

constexpr int kNameLinesOnFirstLabel = 9;
constexpr int kNamesPerLine = 4;
constexpr int kFirstLabelNames = kNameLinesOnFirstLabel * kNamesPerLine;

void SendFirstHeading(Program& program) {
  const ProgramState& s = program.state;
  Text heading = Blanks(s.HorizontalTab + 1) + s.LabelName;
  if (s.IncludeDate) heading += "  " + DateText(program.platform);
  program.platform.WriteText(kPrinterChannel, heading, true);
}

// A short list keeps its name lines apart: one blank line before the first, one after each
// while any are left, and the rest at the bottom, so the label always has nine lines.
void SendFirstLabelNames(Program& program) {
  const int spare = kFirstLabelNames - program.state.NameCount;
  int blankLines = spare > 3 ? spare / kNamesPerLine : 0;
  const int lastFilled = kFirstLabelNames - kNamesPerLine * blankLines;
  if (blankLines > 0) {
    SendBlankLine(program);
    --blankLines;
  }
  for (int first = 1; first <= lastFilled; first += kNamesPerLine) {
    SendNameLine(program, first);
    if (blankLines > 0) {
      SendBlankLine(program);
      --blankLines;
    }
  }
  if (blankLines > 1) SendBlankLines(program, blankLines);
}

// Both later labels begin alike, the modes of the first label still set in the printer.
void StartLaterLabel(Program& program) {
  const int names = program.state.Codes.LineSpaceNames;
  OpenPrinterChannel(program);
  SendLineSpacing(program, names);
  SendBlankLine(program);
  SendLineSpacing(program, names);
}

void SendClosingBlankLine(Program& program) {
  SendLineSpacing(program, program.state.Codes.LineSpaceNames);
  SendBlankLine(program);
}

}  // namespace

void PrintFirstLabel(Program& program) {
  const PrinterCodes& codes = program.state.Codes;
  OpenPrinterChannel(program);
  CheckPrinterReady(program);
  SendCodes(program, codes.ScriptOff + codes.CondensedOff + codes.EmphasizedOn);
  SendLineSpacing(program, codes.LineSpaceHead);
  SendBlankLine(program);
  SendCodes(program, codes.DoubleStrikeOn);
  SendLineSpacing(program, codes.LineSpaceTitle);
  SendFirstHeading(program);
  SendLineSpacing(program, codes.LineSpaceNames);
  SendCodes(program, codes.EmphasizedOff + codes.CondensedOn + codes.SuperscriptOn);
  SendFirstLabelNames(program);
  SendClosingBlankLine(program);
  ClosePrinterChannel(program);
}

void PrintSecondLabel(Program& program) {
  StartLaterLabel(program);
  // With fewer names the label has one name line less and an extra blank line above.
  int last = 72;
  if (program.state.NameCount < 69) {
    last = 68;
    SendBlankLine(program);
  }
  SendLaterHeading(program, 2);
  for (int first = 37; first <= last; first += kNamesPerLine) SendNameLine(program, first);
  SendClosingBlankLine(program);
  ClosePrinterChannel(program);
}

void PrintThirdLabel(Program& program) {
  StartLaterLabel(program);
  SendLaterHeading(program, 3);
  for (int first = 73; first <= 109; first += kNamesPerLine) SendNameLine(program, first);
  ClosePrinterChannel(program);
}

}  // namespace kestovar
