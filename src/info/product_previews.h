#pragma once

#include "info/preview_book.h"
#include "ui/program.h"

namespace kestovar {

// The previews menu and its pages. Never returns: X or Esc at the menu shows the main menu
// afresh (ShowMainMenuAfresh), F1 opens the help.
[[noreturn]] void ProductPreviews(Program& program);

// The same browser over any book of pages.
[[noreturn]] void BrowsePreviews(Program& program, const PreviewBook& book);

}  // namespace kestovar
