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

void ParameterWarning(Program& program) {
  if (!program.state.ParamsNotLoaded) return;
  for (;;) {
    DrawWarning(program.platform);
    WaitKey(program);
    const Text& key = program.state.LastKey;
    if (key == "X") program.Above().ConfirmExit();
    if (key == "C") return;
  }
}

}  // namespace kestovar
