/*
 * Polls until a key comes and records it, with or without moving the waiting marker at each poll.
 * An extended key sets the scan code and an ordinary one the character code; the other keeps its
 * older value, so the length of LastKey tells which is current.
 */
#include "ui/key_readers.h"

#include "platform/key_codes.h"
#include "ui/program.h"
#include "ui/waiting_marker.h"

namespace kestovar {
namespace {

Text ReadKey(Program& program, bool withMarker) {
  KeyResults& k = program.keys;
  for (;;) {
    const Text key = program.platform.PollKey();
    if (withMarker) MarkerStep(program);
    if (key.size() == 2) {
      k.LastKey = key;
      k.LastScanCode = Code(key[1]);
      if (k.LastScanCode == scan::kF1) {
        program.Above().OpenHelp();
      }
      return k.LastKey;
    }
    if (key.empty()) continue;
    k.LastKeyCode = Code(key[0]);
    // For "q", LastKeyCode stays 113 as typed while LastKey becomes "Q", 81.
    k.LastKey = k.LastKeyCode > 90 ? Text(1, Char(k.LastKeyCode - 32)) : key;
    program.platform.SetCursor({.visible = 0});
    return k.LastKey;
  }
}

}  // namespace

Text WaitKey(Program& program) { return ReadKey(program, false); }

Text WaitKeyWithMarker(Program& program) { return ReadKey(program, true); }

}  // namespace kestovar
