/*
 * Prints coloured text pieces in order, leaving the last piece's foreground set afterwards.
 */
#include "ui/prompt.h"

namespace kestovar {

void PrintPrompt(Platform& platform, std::initializer_list<PromptPiece> pieces) {
  for (const PromptPiece& piece : pieces) {
    platform.SetColours(piece.foreground);
    platform.PrintText(piece.text);
  }
}

}  // namespace kestovar
