#include "ui/key_readers.h"

#include "ui/waiting_marker.h"

namespace kestovar {
namespace {

constexpr int kF1 = 59;

void ReadKey(Program& program, bool withMarker) {
  ProgramState& s = program.state;
  for (;;) {
    const Text key = program.platform.PollKey();
    if (withMarker) MarkerStep(program);
    if (key.size() == 2) {
      s.LastKey = key;
      s.LastScanCode = Code(key[1]);
      if (s.LastScanCode == kF1) {
        program.Above().OpenHelp();
      }
      return;
    }
    if (key.empty()) continue;
    s.LastKeyCode = Code(key[0]);
    s.LastKey = s.LastKeyCode > 90 ? Text(1, Char(s.LastKeyCode - 32)) : key;
    program.platform.SetCursor({.visible = 0});
    return;
  }
}

}  // namespace

void WaitKey(Program& program) { ReadKey(program, false); }

void WaitKeyWithMarker(Program& program) { ReadKey(program, true); }

}  // namespace kestovar
