#include "printing/labels.h"

#include "printing/label_lines.h"
#include "printing/printer_ready.h"
#include "ui/date_text.h"

namespace kestovar {
namespace {

constexpr int kNameLinesOnFirstLabel = 9;
constexpr int kNamesPerLine = 4;
constexpr int kFirstLabelNames = kNameLinesOnFirstLabel * kNamesPerLine;

void SendFirstHeading(const LabelPrint& print) {
  Text heading = Blanks(print.printer.HorizontalTab + 1) + print.job.LabelName;
  if (print.job.IncludeDate) heading += "  " + DateText(print.platform);
  print.platform.WriteText(kFileChannel, heading, true);
}

// A short list keeps its name lines apart: one blank line before the first, one after each
// while any are left, and the rest at the bottom, so the label always has nine lines.
void SendFirstLabelNames(const LabelPrint& print) {
  const int spare = kFirstLabelNames - print.job.NameCount;
  int blankLines = spare > 3 ? spare / kNamesPerLine : 0;
  const int lastFilled = kFirstLabelNames - kNamesPerLine * blankLines;
  if (blankLines > 0) {
    SendBlankLine(print);
    --blankLines;
  }
  for (int first = 1; first <= lastFilled; first += kNamesPerLine) {
    SendNameLine(print, first);
    if (blankLines > 0) {
      SendBlankLine(print);
      --blankLines;
    }
  }
  if (blankLines > 1) SendBlankLines(print, blankLines);
}

// Both later labels begin alike, the modes of the first label still set in the printer.
void StartLaterLabel(const LabelPrint& print) {
  const int names = print.printer.codes.LineSpaceNames;
  OpenPrinterChannel(print);
  SendLineSpacing(print, names);
  SendBlankLine(print);
  SendLineSpacing(print, names);
}

void SendClosingBlankLine(const LabelPrint& print) {
  SendLineSpacing(print, print.printer.codes.LineSpaceNames);
  SendBlankLine(print);
}

}  // namespace

void PrintFirstLabel(const LabelPrint& print) {
  const PrinterCodes& codes = print.printer.codes;
  OpenPrinterChannel(print);
  CheckPrinterReady(print.platform, print.printer);
  SendCodes(print, codes.ScriptOff + codes.CondensedOff + codes.EmphasizedOn);
  SendLineSpacing(print, codes.LineSpaceHead);
  SendBlankLine(print);
  SendCodes(print, codes.DoubleStrikeOn);
  SendLineSpacing(print, codes.LineSpaceTitle);
  SendFirstHeading(print);
  SendLineSpacing(print, codes.LineSpaceNames);
  SendCodes(print, codes.EmphasizedOff + codes.CondensedOn + codes.SuperscriptOn);
  SendFirstLabelNames(print);
  SendClosingBlankLine(print);
  ClosePrinterChannel(print);
}

void PrintSecondLabel(const LabelPrint& print) {
  StartLaterLabel(print);
  // With fewer names the label has one name line less and an extra blank line above.
  int last = 72;
  if (print.job.NameCount < 69) {
    last = 68;
    SendBlankLine(print);
  }
  SendLaterHeading(print, 2);
  for (int first = 37; first <= last; first += kNamesPerLine) SendNameLine(print, first);
  SendClosingBlankLine(print);
  ClosePrinterChannel(print);
}

void PrintThirdLabel(const LabelPrint& print) {
  StartLaterLabel(print);
  SendLaterHeading(print, 3);
  for (int first = 73; first <= 109; first += kNamesPerLine) SendNameLine(print, first);
  ClosePrinterChannel(print);
}

}  // namespace kestovar
