#include "params/parameter_editor.h"

#include <algorithm>

#include "params/parameter_corrections.h"
#include "params/parameter_file.h"
#include "params/parameter_screen.h"
#include "platform/key_codes.h"
#include "printing/printer_codes.h"
#include "ui/key_readers.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

constexpr int kEntries = 5;
// The blank and the characters up to "*" cannot be typed into a field.
constexpr int kFirstTypedCode = 43;

enum class Leaving { kSave, kWithoutSaving, kClearChanges };

bool EndsSelection(const KeyResults& k) { return k.LastKey == "X" || IsEscape(k); }

// Arrows choose a field and a cell in it; other keys are typed over the cell. Returns when
// "X" or Esc ends the selection.
void SelectAndType(Program& program, const Parameters& parameters) {
  Platform& pf = program.platform;
  const KeyResults& k = program.keys;
  int selected = 1;
  int offset = 0;
  for (;;) {
    MoveToScreenPos(pf, parameters.ParamFieldPos[selected] + offset);
    pf.SetCursor({.visible = 1});
    WaitKey(program);
    const int lastOffset = parameters.ParamFieldLastOffset[selected];
    if (k.LastKey.size() == 2) {
      switch (k.LastScanCode) {
        case scan::kUp:
          offset = 0;
          selected = std::max(selected - 1, 1);
          break;
        case scan::kDown:
          offset = 0;
          selected = std::min(selected + 1, kEntries);
          break;
        case scan::kLeft:
          offset = std::max(offset - 1, 0);
          break;
        case scan::kRight:
          offset = std::min(offset + 1, lastOffset);
          break;
        default:
          break;
      }
      continue;
    }
    if (EndsSelection(k)) return;
    if (k.LastKeyCode < kFirstTypedCode) continue;
    pf.SetColours(program.colours.brightWhite);
    pf.PrintText(k.LastKey);
    offset = std::min(offset + 1, lastOffset);
  }
}

Leaving AskHowToLeave(Program& program) {
  ShowLeavingPrompt(program);
  for (;;) {
    const Text key = WaitKey(program);
    if (key == "S") return Leaving::kSave;
    if (EndsSelection(program.keys)) return Leaving::kWithoutSaving;
    if (key == "C") return Leaving::kClearChanges;
  }
}

}  // namespace

void ParameterEditor(Program& program, Parameters& parameters, PrinterCodes& codes) {
  DrawParameterScreen(program);
  Leaving choice;
  do {
    // ParameterSet still holds the values of entry: clearing the changes shows them again.
    ShowParameterValues(program, parameters);
    ShowSelectionPrompt(program);
    SelectAndType(program, parameters);
    choice = AskHowToLeave(program);
  } while (choice == Leaving::kClearChanges);

  parameters.settings = ReadParameterFields(program, parameters);
  CorrectParameters(parameters.settings);
  SetPrinterCodes(program.platform, parameters.settings.PrinterTypeParam, codes);
  if (choice == Leaving::kSave) SaveParameters(program, parameters);
  throw RestartCycle{};
}

}  // namespace kestovar
