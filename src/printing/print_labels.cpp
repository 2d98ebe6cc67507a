#include "printing/print_labels.h"

#include "printing/labels.h"
#include "ui/frames.h"
#include "ui/key_readers.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

void ShowPrintingScreen(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.state.Colors;
  pf.ClearScreen();
  pf.SetColours(c.lightGreen);
  DrawSingleFrame(program, ScreenPos(12, 23), 36, 2);
  pf.SetColours(c.yellow);
  MoveToScreenPos(pf, ScreenPos(13, 27));
  pf.PrintText("Printing");
  pf.PrintNumber(program.state.NameCount);
  pf.PrintText(" Filenames to Label");
}

void PrintJob(Program& program) {
  const int names = program.state.NameCount;
  ShowPrintingScreen(program);
  PrintFirstLabel(program);
  if (names <= 36) return;
  PrintSecondLabel(program);
  if (names <= 72) return;
  PrintThirdLabel(program);
}

// Returns when the user asks for another print; R or Enter throws RestartCycle.
void ClosingPrompt(Program& program) {
  Platform& pf = program.platform;
  ProgramState& s = program.state;
  const ColorScheme& c = s.Colors;
  for (;;) {
    pf.SetColours(c.yellow);
    MoveToScreenPos(pf, ScreenPos(18, 28));
    PrintPrompt(pf, {{"'", c.yellow},
                     {"R", c.brightWhite},
                     {"`eturn    '", c.yellow},
                     {"P", c.brightWhite},
                     {"`rint another", c.yellow}});
    WaitKey(program);
    if (s.LastKey == "R" || IsEnter(s)) throw RestartCycle{};
    if (s.LastKey == "P") return;
  }
}

}  // namespace

void PrintLabels(Program& program) {
  for (;;) {
    PrintJob(program);
    ClosingPrompt(program);
  }
}

}  // namespace kestovar
