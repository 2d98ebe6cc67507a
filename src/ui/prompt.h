#pragma once

#include <initializer_list>
#include <string_view>

#include "ui/program.h"

namespace kestovar {

// One piece of a prompt: its text and its foreground; the background stays as it is.
struct PromptPiece {
  std::string_view text;
  int foreground;
};

// Writes the pieces one after another from the cursor, switching the foreground between them.
void PrintPrompt(Platform& platform, std::initializer_list<PromptPiece> pieces);

}  // namespace kestovar
