/*
 * Prints a label job, asks what to do next and prints it again on request. PrintLabels bundles its
 * references into one LabelPrint, then alternates PrintJob and ClosingPrompt. The loop has no exit
 * of its own, so it is left only by an exception, such as the RestartCycle thrown by ClosingPrompt
 * or by the printer check.
 */
#include "printing/print_labels.h"

#include "printing/labels.h"
#include "ui/frames.h"
#include "ui/key_readers.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

void ShowPrintingScreen(Program& program, const LabelJob& job) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.ClearScreen();
  pf.SetColours(c.lightGreen);
  DrawSingleFrame(program, ScreenPos(12, 23), 36, 2);
  pf.SetColours(c.yellow);
  MoveToScreenPos(pf, ScreenPos(13, 27));
  pf.PrintText("Printing");
  pf.PrintNumber(job.NameCount);
  pf.PrintText(" Filenames to Label");
}

void PrintJob(Program& program, const LabelPrint& print) {
  const int names = print.job.NameCount;
  ShowPrintingScreen(program, print.job);
  PrintFirstLabel(print);
  // The first label is printed even when there are no names. Up to 36 names take one label, 37 to
  // 72 two, and 73 or more three.
  if (names <= 36) return;
  PrintSecondLabel(print);
  if (names <= 72) return;
  PrintThirdLabel(print);
}

// Returns when the user asks for another print; R or Enter throws RestartCycle.
void ClosingPrompt(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  for (;;) {
    pf.SetColours(c.yellow);
    MoveToScreenPos(pf, ScreenPos(18, 28));
    PrintPrompt(pf, {{"'", c.yellow},
                     {"R", c.brightWhite},
                     {"`eturn    '", c.yellow},
                     {"P", c.brightWhite},
                     {"`rint another", c.yellow}});
    // A key that matches neither test below draws the prompt again at the same place.
    const Text key = WaitKey(program);
    if (key == "R" || IsEnter(program.keys)) throw RestartCycle{};
    if (key == "P") return;
  }
}

}  // namespace

void PrintLabels(Program& program, const LabelJob& job, PrinterSettings& printer,
                 const Text& portParam) {
  const LabelPrint print{program.platform, job, printer, portParam};
  for (;;) {
    PrintJob(program, print);
    ClosingPrompt(program);
  }
}

}  // namespace kestovar
