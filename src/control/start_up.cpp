#include "control/start_up.h"

#include "control/dialogues_above_control.h"
#include "info/credits_screen.h"
#include "params/parameter_corrections.h"
#include "params/parameter_file.h"
#include "printing/printer_codes.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar {
namespace {

constexpr const char* kVersionLine = "Ver 1.16 `KESTOVAR' 05/18/87";

}  // namespace

void SetStartUpConstants(ProgramState& s) {
  s.LabelName = "Diskette Directory   ";
  SetBoxChars(s.Box);
  s.ParamFieldPos = {0, 465, 625, 785, 945, 1105};
  s.ParamFieldLastOffset = {0, 1, 0, 2, 0, 0};
  s.ParamFileName = "INITIAL2";
  s.ListingStartRow = ListingLayout::kStartRow;
  s.ListingColumnStep = ListingLayout::kColumnStep;
}

void ApplyLoadedParameters(Program& program) {
  // A hand-edited file is as usable as one the editor wrote.
  CorrectLoadedParameters(program.state.Parameters);
  SetPrinterCodes(program);
}

void FinishStartUp(Program& program) {
  ApplyLoadedParameters(program);
  ChooseColorScheme(program.state);
  CreditsScreen(program);
}

void StartUp(Program& program) {
  Platform& pf = program.platform;
  InstallControlDialogues(program);
  pf.ClearScreen();
  pf.PrintText(kVersionLine, true);
  pf.SetTextMode();
  pf.HideKeyLegend();
  for (int key = 1; key <= 9; ++key) pf.SetFunctionKeyText(key, "");
  SetStartUpConstants(program.state);
  try {
    LoadParameters(program);
  } catch (const RestartCycle&) {
    // The recovery screen was left with Esc: the program runs without its parameters. The
    // colour scheme is chosen all the same (the monochrome one, as the first pass would), or
    // the parameter warning's help and exit screens would be drawn black on black.
    ChooseColorScheme(program.state);
    return;
  }
  FinishStartUp(program);
}

}  // namespace kestovar
