// Shows the key texts that TerminalConsole delivers, one numbered line per key
// ("3: 0 59" for F1), so that a test can drive a real terminal and read them back.
// "q" ends it.

#include <string>

#include "host/terminal/terminal_console.h"
#include "platform/screen_grid.h"

namespace {

void Write(kestovar::ScreenGrid& grid, const std::string& line) {
  for (char c : line) grid.WriteCode(static_cast<unsigned char>(c), [] {});
  grid.LineEnd();
}

}  // namespace

int main() {
  kestovar::TerminalConsole console;
  kestovar::ScreenGrid grid;
  Write(grid, "READY");
  for (int count = 1;; ++count) {
    kestovar::Text key;
    while (key.empty()) key = console.PollKey(grid);
    if (key == "q") break;
    std::string line = std::to_string(count) + ":";
    for (char c : key) line += " " + std::to_string(static_cast<unsigned char>(c));
    Write(grid, line);
  }
  console.Finish(grid);
  return 0;
}
