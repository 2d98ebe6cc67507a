#pragma once

#include "platform/platform.h"
#include "printing/label_job.h"
#include "printing/printer_settings.h"
#include "ui/file_channel.h"

// The pieces a label is sent in, all on the printer channel.
namespace kestovar {

// One label job on its way to the printer named by PortParam.
struct LabelPrint {
  Platform& platform;
  const LabelJob& job;
  PrinterSettings& printer;
  const Text& portParam;
};

void OpenPrinterChannel(const LabelPrint& print);
void ClosePrinterChannel(const LabelPrint& print);

void SendCodes(const LabelPrint& print, const Text& codes);
// ESC 3 n: the paper moves n units at each line end from now on.
void SendLineSpacing(const LabelPrint& print, int units);
void SendBlankLine(const LabelPrint& print);
void SendBlankLines(const LabelPrint& print, int count);
// Four entries from `first` on, in columns 14 wide, after 2 x HorizontalTab blanks.
void SendNameLine(const LabelPrint& print, int first);
// The heading of a later label: it always carries the date, and the label's number.
void SendLaterHeading(const LabelPrint& print, int labelNumber);

// `count` blanks; none for a count below 1.
Text Blanks(int count);

}  // namespace kestovar
