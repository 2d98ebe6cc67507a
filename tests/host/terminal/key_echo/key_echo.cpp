// Shows the key texts that TerminalConsole delivers, as a field being edited is given them
// (pasted text up to its first line end), one numbered line per key ("3: 0 59" for F1), so
// that a test can drive a real terminal and read them back; with a file named, the lines are
// added to it too, for a terminal whose screen a test cannot read. "q" ends it.

#include <fstream>
#include <string>

#include "host/terminal/terminal_console.h"
#include "platform/paste_filter.h"
#include "platform/screen_grid.h"

namespace {

void Write(kestovar::ScreenGrid& grid, const std::string& line) {
  for (char c : line) grid.WriteCode(static_cast<unsigned char>(c), [] {});
  grid.LineEnd();
}

}  // namespace

int main(int argc, char** argv) {
  std::ofstream copy;
  if (argc > 1) copy.open(argv[1], std::ios::app);
  kestovar::TerminalConsole console;
  kestovar::ScreenGrid grid;
  kestovar::PasteFilter paste;
  Write(grid, "READY");
  if (copy.is_open()) copy << "READY" << std::endl;
  for (int count = 1;; ++count) {
    kestovar::Text key;
    while (key.empty()) {
      const kestovar::PasteFilter::Outcome taken =
          paste.Take(console.PollKey(grid), kestovar::KeyRead::kField);
      if (taken.beep) console.Beep();
      key = taken.key;
    }
    if (key == "q") break;
    std::string line = std::to_string(count) + ":";
    for (char c : key) line += " " + std::to_string(static_cast<unsigned char>(c));
    Write(grid, line);
    if (copy.is_open()) copy << line << std::endl;
  }
  console.Finish(grid);
  return 0;
}
