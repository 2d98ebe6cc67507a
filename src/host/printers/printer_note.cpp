#include "host/printers/printer_note.h"

#include <algorithm>
#include <cstddef>

#include "host/codepage/cp437.h"
#include "platform/screen_grid.h"

namespace kestovar {

std::string PrinterNote(std::string_view said, bool cut) {
  std::string note = Cp437FromUtf8(said);
  // One column short of the screen's width: a full row would leave a blank row after it.
  constexpr std::size_t kWidth = ScreenGrid::kColumns - 1;
  if (!note.empty() && (cut || note.size() > kWidth)) {
    note = "..." + note.substr(note.size() - std::min(note.size(), kWidth - 3));
  }
  return note;
}

}  // namespace kestovar
