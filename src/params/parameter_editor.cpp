#include "params/parameter_editor.h"

#include <algorithm>

#include "params/parameter_corrections.h"
#include "params/parameter_file.h"
#include "params/parameter_screen.h"
#include "printing/printer_codes.h"
#include "ui/key_readers.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

enum Scan : int { kUp = 72, kLeft = 75, kRight = 77, kDown = 80 };
constexpr int kEntries = 5;
// The blank and the characters up to "*" cannot be typed into a field.
constexpr int kFirstTypedCode = 43;

enum class Leaving { kSave, kWithoutSaving, kClearChanges };

bool EndsSelection(const ProgramState& s) { return s.LastKey == "X" || IsEscape(s); }

// Arrows choose a field and a cell in it; other keys are typed over the cell. Returns when
// "X" or Esc ends the selection.
void SelectAndType(Program& program) {
  Platform& pf = program.platform;
  ProgramState& s = program.state;
  int selected = 1;
  int offset = 0;
  for (;;) {
    MoveToScreenPos(pf, s.ParamFieldPos[selected] + offset);
    pf.SetCursor({.visible = 1});
    WaitKey(program);
    const int lastOffset = s.ParamFieldLastOffset[selected];
    if (s.LastKey.size() == 2) {
      switch (s.LastScanCode) {
        case kUp:
          offset = 0;
          selected = std::max(selected - 1, 1);
          break;
        case kDown:
          offset = 0;
          selected = std::min(selected + 1, kEntries);
          break;
        case kLeft:
          offset = std::max(offset - 1, 0);
          break;
        case kRight:
          offset = std::min(offset + 1, lastOffset);
          break;
        default:
          break;
      }
      continue;
    }
    if (EndsSelection(s)) return;
    if (s.LastKeyCode < kFirstTypedCode) continue;
    pf.SetColours(s.Colors.brightWhite);
    pf.PrintText(s.LastKey);
    offset = std::min(offset + 1, lastOffset);
  }
}

Leaving AskHowToLeave(Program& program) {
  const ProgramState& s = program.state;
  ShowLeavingPrompt(program);
  for (;;) {
    WaitKey(program);
    if (s.LastKey == "S") return Leaving::kSave;
    if (EndsSelection(s)) return Leaving::kWithoutSaving;
    if (s.LastKey == "C") return Leaving::kClearChanges;
  }
}

}  // namespace

void ParameterEditor(Program& program) {
  ProgramState& s = program.state;
  DrawParameterScreen(program);
  Leaving choice;
  do {
    // ParameterSet still holds the values of entry: clearing the changes shows them again.
    ShowParameterValues(program);
    ShowSelectionPrompt(program);
    SelectAndType(program);
    choice = AskHowToLeave(program);
  } while (choice == Leaving::kClearChanges);

  s.Parameters = ReadParameterFields(program);
  CorrectParameters(s.Parameters);
  SetPrinterCodes(program);
  if (choice == Leaving::kSave) SaveParameters(program);
  throw RestartCycle{};
}

}  // namespace kestovar
