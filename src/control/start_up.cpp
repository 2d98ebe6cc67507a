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

void SetStartUpConstants(Program& program, ProgramState& s) {
  s.labelJob.LabelName = "Diskette Directory   ";
  SetBoxChars(program.box);
  s.parameters.ParamFieldPos = {0, 465, 625, 785, 945, 1105};
  s.parameters.ParamFieldLastOffset = {0, 1, 0, 2, 0, 0};
  s.parameters.ParamFileName = "INITIAL2";
  s.listing.ListingStartRow = ListingLayout::kStartRow;
  s.listing.ListingColumnStep = ListingLayout::kColumnStep;
}

void ApplyLoadedParameters(Program& program, ProgramState& state) {
  // A hand-edited file is as usable as one the editor wrote.
  CorrectLoadedParameters(state.parameters.settings);
  SetPrinterCodes(program.platform, state.parameters.settings.PrinterTypeParam,
                  state.printer.codes);
}

void FinishStartUp(Program& program, ProgramState& state) {
  ApplyLoadedParameters(program, state);
  ChooseColorScheme(program.platform, state.parameters.settings.MonitorParam, program.colours);
  CreditsScreen(program, state.CreditsMode);
}

void StartUp(Program& program, ProgramState& state) {
  Platform& pf = program.platform;
  InstallControlDialogues(program, state);
  pf.ClearScreen();
  pf.PrintText(kVersionLine, true);
  pf.SetTextMode();
  pf.HideKeyLegend();
  for (int key = 1; key <= 9; ++key) pf.SetFunctionKeyText(key, "");
  SetStartUpConstants(program, state);
  try {
    LoadParameters(program, state.parameters);
  } catch (const RestartCycle&) {
    // The recovery screen was left with Esc: the program runs without its parameters. The
    // colour scheme is chosen all the same (the monochrome one, as the first pass would), or
    // the parameter warning's help and exit screens would be drawn black on black.
    ChooseColorScheme(program.platform, state.parameters.settings.MonitorParam, program.colours);
    return;
  }
  FinishStartUp(program, state);
}

}  // namespace kestovar
