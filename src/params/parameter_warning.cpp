/*
 * Holds the program at a warning screen while ParamsNotLoaded is set, and returns at once when it
 * is not.
 */
#include "params/parameter_warning.h"

#include "ui/key_readers.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

void DrawWarning(Platform& pf) {
  pf.ClearScreen();
  PrintAt(pf, 12, 20, "The Parameter file `INITIAL2' was not loaded");
  PrintAt(pf, 14, 26, "Operation will be un-predicable");
  PrintAt(pf, 17, 31, "C`ontinue     e'X`it");
}

}  // namespace

void ParameterWarning(Program& program, const Parameters& parameters) {
  if (!parameters.ParamsNotLoaded) return;
  for (;;) {
    DrawWarning(program.platform);
    const Text key = WaitKey(program);
    // When ConfirmExit returns, the loop draws the warning again and waits for another key.
    if (key == "X") program.Above().ConfirmExit();
    if (key == "C") return;
  }
}

}  // namespace kestovar
