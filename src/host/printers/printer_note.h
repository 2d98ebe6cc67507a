#pragma once

#include <string>
#include <string_view>

namespace kestovar {

// What a printer said (UTF-8) as the note of its failure: one line of the screen in code page
// 437, with control characters and characters it lacks as '?'. A line too long, or one that
// is only the end of a longer line (cut), keeps its end behind "...": a reason comes last.
std::string PrinterNote(std::string_view said, bool cut = false);

}  // namespace kestovar
